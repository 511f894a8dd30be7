// libffi calls from a parsed signature.
#include "host/ffi_call.h"

#include <ffi.h>

#include <exception>
#include <string>

#include "host/supervisor.h"

namespace hostsim {

namespace {

// byRef is tested before the type, so a byref integer crosses as a pointer and not as 32 bits.
// void is meant for a result of None.
ffi_type* FfiType(const CallType& type) {
  if (type.byRef) return &ffi_type_pointer;
  switch (type.type) {
    case ValueType::None:
      return &ffi_type_void;
    case ValueType::Boolean:
      return &ffi_type_sint8;
    case ValueType::Integer:
      return &ffi_type_sint32;
    case ValueType::Double:
      return &ffi_type_double;
    case ValueType::Single:
      return &ffi_type_float;  // returned in st(0) on i386
    case ValueType::String:
    case ValueType::FolderItem:
    case ValueType::Window:
      return &ffi_type_pointer;
  }
  return &ffi_type_void;
}

// Where libffi reads an argument of that type from.
void* ArgumentAddress(const CallType& type, CallValue& value) {
  // Must agree with FfiType on what is passed. For byref this is the address of the pointer
  // member, not the pointer itself, because libffi reads each argument through the address it is
  // given.
  if (type.byRef) return &value.pointer;
  switch (type.type) {
    case ValueType::Boolean:
      return &value.boolean;
    case ValueType::Integer:
      return &value.integer;
    case ValueType::Double:
      return &value.real;
    case ValueType::Single:
      return &value.single;
    default:
      return &value.pointer;
  }
}

// libffi widens integral results narrower than a register to ffi_arg.
void StoreResult(ValueType type, const void* raw, CallValue* result) {
  // Writes the one member that belongs to the type and leaves the others alone; None writes
  // nothing.
  switch (type) {
    case ValueType::None:
      break;
    case ValueType::Boolean:
      // Read at full register width and then narrowed, so the low byte is found whatever the byte
      // order: a returned -1 arrives as a wide -1 and becomes int8_t -1.
      result->boolean = static_cast<int8_t>(*static_cast<const ffi_sarg*>(raw));
      break;
    case ValueType::Integer:
      result->integer = static_cast<int32_t>(*static_cast<const ffi_sarg*>(raw));
      break;
    case ValueType::Double:
      // Floating-point results are not widened, so each is read at its own size.
      result->real = *static_cast<const double*>(raw);
      break;
    case ValueType::Single:
      result->single = *static_cast<const float*>(raw);
      break;
    default:
      result->pointer = *static_cast<void* const*>(raw);
      break;
  }
}

// The call of a plugin's function. No C++ exception crosses a host's frames: one
// out of the function is the plugin's crash (PluginThrew, host/supervisor.h).
void CallPlugin(ffi_cif* cif, void* function, void* result, void** arguments) {
  try {
    ffi_call(cif, FFI_FN(function), result, arguments);
  } catch (const std::exception&) {
    PluginThrew();
  }
}

}  // namespace

// With classWindow, "F(a as integer) as double" gives the arguments window, integer and the result
// double. An "extends" parameter is already in the list, so it needs no classWindow.
CallSignature SignatureOf(const Declaration& declaration, bool classWindow) {
  CallSignature signature;
  if (classWindow) signature.arguments.push_back(CallType{ValueType::Window, false});
  for (const DeclaredParameter& parameter : declaration.parameters) {
    signature.arguments.push_back(CallType{parameter.type, parameter.byRef});
  }
  signature.result = declaration.result;
  return signature;
}

bool PreparedCall::prepare(void* function, const CallSignature& signature,
                           const std::vector<CallValue>& arguments, std::string* error) {
  size_t count = signature.arguments.size();
  // Checked before any member changes, so a wrong count leaves an earlier preparation intact.
  if (arguments.size() != count) {
    *error = "the call has " + std::to_string(arguments.size()) + " values for " +
             std::to_string(count) + " arguments";
    return false;
  }
  function_ = function;
  result_ = signature.result;
  types_.assign(count, nullptr);
  // The values are copied before their addresses are taken below. Resizing or replacing values_
  // after that would leave addresses_ dangling.
  values_ = arguments;
  addresses_.assign(count, nullptr);
  for (size_t i = 0; i < count; ++i) {
    types_[i] = FfiType(signature.arguments[i]);
    addresses_[i] = ArgumentAddress(signature.arguments[i], values_[i]);
  }
  ffi_type* resultType = FfiType(CallType{signature.result, false});
  // libffi keeps the pointer to the type array in cif_, so types_ must also stay unchanged until
  // the last invoke().
  if (ffi_prep_cif(&cif_, FFI_DEFAULT_ABI, static_cast<unsigned>(count), resultType,
                   types_.data()) != FFI_OK) {
    *error = "libffi cannot prepare the call";
    return false;
  }
  return true;
}

void PreparedCall::invoke(CallValue* result) {
  // Large enough for any result, widened integers included.
  union {
    ffi_sarg integral;
    double real;
    float single;
    void* pointer;
  } raw{};
  CallPlugin(&cif_, function_, &raw, addresses_.data());
  StoreResult(result_, &raw, result);
}

// On failure *result is untouched. The local call owns vectors, and a jump out of the function
// would skip their destructors; code that expects a raise keeps its own PreparedCall outside the
// frame.
bool CallFunction(void* function, const CallSignature& signature,
                  const std::vector<CallValue>& arguments, CallValue* result, std::string* error) {
  PreparedCall call;
  if (!call.prepare(function, signature, arguments, error)) return false;
  call.invoke(result);
  return true;
}

}  // namespace hostsim
