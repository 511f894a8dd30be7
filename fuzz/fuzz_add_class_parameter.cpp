// Declaration rewriting of the module route: AddClassParameter and the setter
// declaration, with random declarations and class names, checked against a plain
// string model of the rewriting (including the cut at the end of the 1000-byte
// working buffer).
//
// Input: "<class name>\n<declaration>", or just "<declaration>" for the class
// name "window". Both end at the first NUL byte, as C strings do.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "plugin/module_rewrite.h"

namespace {

constexpr size_t kBuffer = kDeclarationBufferSize;  // 1000
constexpr size_t kLast = kBuffer - 1;               // never written by the formats

// The working buffer after the scan up to position i (copied position for
// position, never the last byte) and a bounded format of tail from i.
std::string Place(const std::string& text, size_t i, const std::string& tail) {
  std::string result = text.substr(0, std::min(i, kLast));
  if (i < kLast) result += tail.substr(0, kLast - i - 1);
  return result;
}

std::string ModelAddClassParameter(const std::string& declaration, const std::string& cls) {
  size_t i = declaration.find_first_of(" (");
  if (i == std::string::npos) {
    return (declaration + "(extends ref as " + cls + ")").substr(0, kLast);
  }
  if (declaration[i] == ' ') {
    return Place(declaration, i, "(extends ref as " + cls + ")" + declaration.substr(i));
  }
  return Place(declaration, i, "(extends ref as " + cls + ", " + declaration.substr(i + 1));
}

std::optional<std::string> ModelSetter(const std::string& declaration, const std::string& cls) {
  std::string rewritten = ModelAddClassParameter(declaration, cls);
  size_t j = rewritten.find(')');
  if (j != std::string::npos) {
    return Place(rewritten, j, ", assigns value" + rewritten.substr(j + 1) + ")");
  }
  j = rewritten.find(' ');
  if (j != std::string::npos) {
    return Place(rewritten, j, "(assigns value" + rewritten.substr(j) + ")");
  }
  return std::nullopt;
}

[[noreturn]] void Mismatch(const char* what, const std::string& declaration, const std::string& cls,
                           const char* got, const std::string& want) {
  std::fprintf(
      stderr, "%s mismatch\n  declaration (%zu): %s\n  class: %s\n  got:  %s\n  want: %s\n", what,
      declaration.size(), declaration.c_str(), cls.c_str(), got ? got : "(null)", want.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  input = input.c_str();  // a C string ends at its first NUL
  std::string cls = "window";
  std::string declaration = input;
  size_t newline = input.find('\n');
  if (newline != std::string::npos) {
    cls = input.substr(0, newline);
    declaration = input.substr(newline + 1);
  }

  char* rewritten = AddClassParameter(declaration.c_str(), cls.c_str());
  std::string want = ModelAddClassParameter(declaration, cls);
  if (rewritten == nullptr || want != rewritten) {
    Mismatch("AddClassParameter", declaration, cls, rewritten, want);
  }
  if (std::strlen(rewritten) > kLast)
    Mismatch("AddClassParameter length", declaration, cls, rewritten, want);
  std::free(rewritten);

  char* setter = SetterDeclaration(declaration.c_str(), cls.c_str());
  std::optional<std::string> wantSetter = ModelSetter(declaration, cls);
  if (wantSetter.has_value() != (setter != nullptr) ||
      (setter != nullptr && *wantSetter != setter)) {
    Mismatch("SetterDeclaration", declaration, cls, setter, wantSetter.value_or("(null)"));
  }
  std::free(setter);
  return 0;
}
