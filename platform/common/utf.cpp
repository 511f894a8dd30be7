// UTF-8 and UTF-16 for both backends and the host's side (platform/control.h),
// converted by ICU. Malformed input becomes U+FFFD, one for each byte of a UTF-8
// sequence that is not valid or is cut short, and one for each lone surrogate.
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <string>

#include "platform/control.h"

namespace platform_control {
namespace {

constexpr UChar32 kReplacement = 0xFFFD;

// ICU replaces the longest valid start of a cut-short sequence ("\xE2\x82") by one
// U+FFFD; the rule here gives each of its bytes one. This pass finds such starts
// with ICU's own reading and overwrites their bytes with 0xFF, a byte that is never
// valid, so that the conversion gives one U+FFFD for each.
std::string OneByteEachMalformed(const std::string& utf8Text) {
  std::string text = utf8Text;
  const auto* s = reinterpret_cast<const uint8_t*>(utf8Text.data());
  const int32_t n = static_cast<int32_t>(utf8Text.size());
  for (int32_t i = 0; i < n;) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0 && i - start > 1) text.replace(start, i - start, i - start, '\xFF');
  }
  return text;
}

// Text of ASCII alone (the usual file name) reads the same in both forms, unit for
// byte, and needs no conversion.
template <typename Unit>
bool IsAscii(const Unit* text, size_t size) {
  Unit any = 0;
  for (size_t i = 0; i < size; ++i) any |= text[i];
  return (any & ~Unit{0x7F}) == 0;
}

}  // namespace

std::u16string utf16(const std::string& utf8Text) {
  if (IsAscii(utf8Text.data(), utf8Text.size()))
    return std::u16string(utf8Text.begin(), utf8Text.end());
  const std::string text = OneByteEachMalformed(utf8Text);
  // Every byte gives at most one code unit: a four-byte sequence gives two.
  std::u16string out(text.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), kReplacement, nullptr, &status);
  out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
  return out;
}

std::string utf8(const std::u16string& units) {
  if (IsAscii(units.data(), units.size())) return std::string(units.begin(), units.end());
  // Every code unit gives at most three bytes: a surrogate pair gives four.
  std::string out(units.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, units.data(),
                     static_cast<int32_t>(units.size()), kReplacement, nullptr, &status);
  out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
  return out;
}

}  // namespace platform_control
