// Calls of plugin functions through libffi, with the host's value types at the
// boundary: Boolean one signed byte, integer signed 32-bit, double, single, byref
// integer a pointer to a signed 32-bit integer, string, folderitem and window a
// handle (pointer).
#pragma once

#include <cstdint>
#include <vector>

#include "host/declaration.h"

namespace hostsim {

struct CallType {
  ValueType type = ValueType::None;
  bool byRef = false;
};

// One argument or result as it crosses the boundary. Only the member of its
// type is read (or written, for the result).
struct CallValue {
  int8_t boolean = 0;
  int32_t integer = 0;
  double real = 0;
  float single = 0;
  void* pointer = nullptr;  // string, folderitem, window handles; int32_t* for byref
};

// The C-level signature of one registered function: its argument types in order
// (the window first for a window function) and its result.
struct CallSignature {
  std::vector<CallType> arguments;
  ValueType result = ValueType::None;
};

// The signature a declaration gives; a property getter or setter is a declaration
// like any other. classWindow: the function is a class-extension row, which takes
// the window first although its declaration does not name it.
CallSignature SignatureOf(const Declaration& declaration, bool classWindow);

// Calls the function with one value per argument of the signature. False with a
// message when libffi cannot prepare the call.
bool CallFunction(void* function, const CallSignature& signature,
                  const std::vector<CallValue>& arguments, CallValue* result, std::string* error);

}  // namespace hostsim
