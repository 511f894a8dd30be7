// The values of host scripts and their conversions at the C boundary.
#include "host/script_values.h"

#include <charconv>
#include <limits>

#include "host/host_internal.h"
#include "host/script_error.h"

namespace hostsim::script {

namespace {

// With no format or precision given, to_chars writes the shortest text that reads back as the same
// value of type T. A double 3.0 comes out as "3". It adds no terminating zero, so the string is
// cut at result.ptr.
template <typename T>
std::string Shortest(T value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

const char* KindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::Nothing:
      return "no value";
    case Value::Kind::Nil:
      return "Nil";
    case Value::Kind::Boolean:
      return "Boolean";
    case Value::Kind::Integer:
      return "integer";
    case Value::Kind::Double:
      return "double";
    case Value::Kind::Single:
      return "single";
    case Value::Kind::String:
      return "string";
    case Value::Kind::FolderItem:
      return "folderitem";
    case Value::Kind::Window:
      return "window";
  }
  // Reached only by a number that is no Kind: each enumerator returns above, and with no default
  // there a compiler can warn when a new kind lacks its word.
  return "?";
}

std::string Article(const char* noun) {
  // Goes by the first letter as written, and only lower-case vowels count: "an integer", but "a
  // Boolean".
  return std::string(std::string("aeiou").find(noun[0]) != std::string::npos ? "an " : "a ") + noun;
}

Value LiteralValue(const Token& token) {
  Value value;
  switch (token.kind) {
    case Token::Kind::Integer:
      value.kind = Value::Kind::Integer;
      value.integer = token.integer;
      break;
    case Token::Kind::Decimal:
      value.kind = Value::Kind::Double;
      value.real = token.decimal;
      break;
    case Token::Kind::String:
      value.kind = Value::Kind::String;
      value.text = token.text;
      break;
    // Word literals, matched without regard to case. Any other token would quietly become False,
    // so callers must pass only literal tokens.
    default: {
      std::string lower = Lower(token.text);
      value.kind = lower == "nil" ? Value::Kind::Nil : Value::Kind::Boolean;
      value.boolean = lower == "true" ? 1 : 0;
    }
  }
  return value;
}

Value BooleanOfByte(const Value& value) {
  // The range joins the signed and unsigned spellings of a byte, so 255 and -1 are both accepted
  // and give the same Boolean.
  if (value.kind != Value::Kind::Integer || value.integer < -128 || value.integer > 255) {
    Fail("Boolean(N) takes a byte, an integer from -128 to 255, not " +
         (value.kind == Value::Kind::Integer ? std::to_string(value.integer)
                                             : Article(KindName(value.kind))));
  }
  Value boolean;
  boolean.kind = Value::Kind::Boolean;
  // The byte is kept, not reduced to 0 or 1: 2 stays 2, and 255 becomes -1. ToArgument can then
  // hand the host exactly that byte.
  boolean.boolean = static_cast<int8_t>(static_cast<uint8_t>(value.integer & 0xFF));
  return boolean;
}

Value ByteOfBoolean(const Value& value) {
  if (value.kind != Value::Kind::Boolean)
    Fail(std::string("Byte(B) takes a Boolean, not ") + Article(KindName(value.kind)));
  Value byte;
  byte.kind = Value::Kind::Integer;
  // Widening keeps the sign, so Byte(Boolean(255)) is -1 and not 255.
  byte.integer = value.boolean;
  return byte;
}

CallValue ToArgument(const Value& value, ValueType type, const std::string& which) {
  CallValue call;
  bool nil = value.kind == Value::Kind::Nil;
  bool number = value.kind == Value::Kind::Integer || value.kind == Value::Kind::Double ||
                value.kind == Value::Kind::Single;
  // For a kind that is no number this is unused, because fits stays false. Integers beyond 2^53
  // may be rounded here.
  double real = value.kind == Value::Kind::Integer  ? static_cast<double>(value.integer)
                : value.kind == Value::Kind::Single ? value.single
                                                    : value.real;
  bool fits = false;
  switch (type) {
    case ValueType::Boolean:
      fits = value.kind == Value::Kind::Boolean;
      call.boolean = value.boolean;  // the byte as written: True is 1, Boolean(N) is N
      break;
    case ValueType::Integer:
      fits = value.kind == Value::Kind::Integer;
      // Tested only for integers, so that other kinds get the type message below. 2147483648 is
      // refused here rather than wrapped by the cast. A double such as 2.0 never fits, as nothing
      // is rounded to an integer.
      if (fits && (value.integer < std::numeric_limits<int32_t>::min() ||
                   value.integer > std::numeric_limits<int32_t>::max())) {
        Fail(which + " a 32-bit integer; " + std::to_string(value.integer) + " is out of range");
      }
      call.integer = static_cast<int32_t>(value.integer);
      break;
    case ValueType::Double:
      fits = number;
      call.real = real;
      break;
    case ValueType::Single:
      fits = number;
      // A single passes unchanged; integers and doubles are rounded to the nearest float.
      call.single = value.kind == Value::Kind::Single ? value.single : static_cast<float>(real);
      break;
    case ValueType::String:
      fits = value.kind == Value::Kind::String || nil;
      break;
    case ValueType::FolderItem:
      fits = value.kind == Value::Kind::FolderItem || nil;
      // LiteralValue leaves the handle of Nil null, so Nil arrives as a null pointer.
      call.pointer = value.handle;
      break;
    // Types without a case, Window among them, leave fits false, so no value is accepted for them.
    default:
      break;
  }
  if (!fits) Fail(which + " " + Article(TypeName(type)) + ", not " + Article(KindName(value.kind)));
  return call;
}

bool IsObjectType(ValueType type) {
  return type == ValueType::String || type == ValueType::FolderItem || type == ValueType::Window;
}

// An object type yields kind Nothing here, the same as no result, so IsObjectType has to be asked
// first to tell them apart.
Value ScalarValue(ValueType type, const CallValue& result) {
  Value value;
  switch (type) {
    case ValueType::Boolean:
      value.kind = Value::Kind::Boolean;
      value.boolean = result.boolean;  // the byte as answered
      break;
    case ValueType::Integer:
      value.kind = Value::Kind::Integer;
      value.integer = result.integer;
      break;
    case ValueType::Double:
      value.kind = Value::Kind::Double;
      value.real = result.real;
      break;
    case ValueType::Single:
      value.kind = Value::Kind::Single;
      value.single = result.single;
      break;
    default:
      break;  // None: nothing; objects are the interpreter's
  }
  return value;
}

std::string FormatScalar(const Value& value) {
  switch (value.kind) {
    case Value::Kind::Nil:
      return "Nil";
    case Value::Kind::Boolean:
      // Boolean(2) prints True just as 1 does; Byte shows the difference.
      return value.boolean != 0 ? "True" : "False";
    case Value::Kind::Integer:
      return std::to_string(value.integer);
    case Value::Kind::Double:
      return Shortest(value.real);
    case Value::Kind::Single:
      // Formatted as a float: widened to double first, 0.1 would print as 0.10000000149011612.
      return Shortest(value.single);
    case Value::Kind::String:
      return value.text;
    default:
      return "";
  }
}

}  // namespace hostsim::script
