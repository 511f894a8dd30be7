// Calls of plugin functions through libffi, with the host's value types at the
// boundary: Boolean one signed byte, integer signed 32-bit, double, single, byref
// integer a pointer to a signed 32-bit integer, string, folderitem and window a
// handle (pointer).
#pragma once

#include <ffi.h>

#include <cstdint>
#include <string>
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

// A call made ready: the function, its libffi call interface, the argument values
// and their addresses. A call that runs inside an exception frame is prepared
// outside it: a raised object long-jumps past the call and runs no destructor, so
// everything that owns memory lives here, and invoke() owns nothing while the
// function runs.
class PreparedCall {
 public:
  PreparedCall() = default;
  PreparedCall(const PreparedCall&) = delete;  // the addresses point into the values
  PreparedCall& operator=(const PreparedCall&) = delete;

  // One value per argument of the signature. False with a message when the values
  // do not fit the signature or libffi cannot prepare the call.
  bool prepare(void* function, const CallSignature& signature,
               const std::vector<CallValue>& arguments, std::string* error);
  // Calls the prepared function (once prepare() has answered true).
  void invoke(CallValue* result);

 private:
  void* function_ = nullptr;
  ValueType result_ = ValueType::None;
  std::vector<ffi_type*> types_;
  std::vector<CallValue> values_;
  std::vector<void*> addresses_;
  ffi_cif cif_{};
};

// Prepares and invokes in one; for calls outside any exception frame.
bool CallFunction(void* function, const CallSignature& signature,
                  const std::vector<CallValue>& arguments, CallValue* result, std::string* error);

}  // namespace hostsim
