// Host scripts, the values the interpreter works with: what a literal, a variable,
// a folder, a window or a call's result is, how one becomes the C argument of a
// declared parameter and how a C result becomes one.
#pragma once

#include <cstdint>
#include <string>

#include "host/declaration.h"
#include "host/ffi_call.h"
#include "host/script_lexer.h"

namespace hostsim::script {

struct Value {
  enum class Kind { Nothing, Nil, Boolean, Integer, Double, Single, String, FolderItem, Window };
  Kind kind = Kind::Nothing;
  int8_t boolean = 0;  // Boolean: the host's byte, as sent or answered; nonzero is True
  int64_t integer = 0;
  double real = 0;
  float single = 0;
  std::string text;        // String
  void* handle = nullptr;  // FolderItem, Window
};

// "integer", "folderitem", "Nil"...: the kind as messages name it.
const char* KindName(Value::Kind kind);

// "a noun" or "an noun".
std::string Article(const char* noun);

// The value of a literal token: an integer, a decimal, a string, True, False or Nil.
Value LiteralValue(const Token& token);

// Boolean(N): the Boolean whose byte is N, from -128 to 255 (255 is the byte -1).
// Anything else is a ScriptError.
Value BooleanOfByte(const Value& value);

// Byte(B): the byte of the Boolean B as a signed integer, -128 to 127. Anything
// but a Boolean is a ScriptError.
Value ByteOfBoolean(const Value& value);

// The C argument for a parameter of the type. A value that does not fit the type
// (or an integer beyond 32 bits) is a ScriptError that starts with `which`
// ("argument 2 of Name must be", "Name takes"). For a string the pointer is left
// null: the interpreter makes the host string.
CallValue ToArgument(const Value& value, ValueType type, const std::string& which);

// Whether a result of the type is a host object (a string, folder item or window).
bool IsObjectType(ValueType type);

// A result that is no host object (nothing, a Boolean or a number), as a value.
Value ScalarValue(ValueType type, const CallValue& result);

// A value as print shows it. Nothing, folder items and windows are for the
// interpreter, which knows the host objects; here they come out empty.
std::string FormatScalar(const Value& value);

}  // namespace hostsim::script
