// Core Foundation of the stand-in: reference counting, CFString as UTF-16 code
// units and CFURL file URLs. A CFString is the same object as an NSString, a CFURL
// the same object as an NSURL (strings.h); both count as live stand-in objects.
//
// File URLs keep their POSIX path as UTF-8 without a trailing slash (except the
// root "/"); names cross as UTF-16. A null object, on which the platform would
// crash, stops the process with a line naming the function (checkedCF).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "platform/platform.h"
#include "platform/standin/strings.h"

using platform_control::checkedCF;

namespace {

CFStringRef AsCF(StringObject* string) { return PlatformCFString(string); }
CFURLRef AsCF(URLObject* url) { return PlatformCFURL(url); }

// Answers one of ICU's shared normalizers, which the caller must not delete. An unknown form gives
// null and leaves the status untouched, so the caller has to test both.
const icu::Normalizer2* NormalizerFor(CFStringNormalizationForm form, UErrorCode& status) {
  switch (form) {
    case kCFStringNormalizationFormD:
      return icu::Normalizer2::getNFDInstance(status);
    case kCFStringNormalizationFormKD:
      return icu::Normalizer2::getNFKDInstance(status);
    case kCFStringNormalizationFormC:
      return icu::Normalizer2::getNFCInstance(status);
    case kCFStringNormalizationFormKC:
      return icu::Normalizer2::getNFKCInstance(status);
    default:
      return nullptr;
  }
}

// "/a/b/" -> "/a/b"; the root and the empty path stay as they are.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

// Core Foundation takes no null object: a null here is a fault of the caller, and
// the platform would crash on it.
PlatformObject* platform_control::checkedCF(const void* object, const char* function) {
  if (object == nullptr) {
    std::fprintf(stderr, "%s: called with a null object\n", function);
    std::abort();
  }
  return const_cast<PlatformObject*>(static_cast<const PlatformObject*>(object));
}

extern "C" {

CFTypeRef CFRetain(CFTypeRef object) {
  platform_control::retain(checkedCF(object, "CFRetain"));
  return object;
}

void CFRelease(CFTypeRef object) { platform_control::release(checkedCF(object, "CFRelease")); }

// ---- CFString ----

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) {
  // A null buffer is accepted with a count of zero and gives an empty string; with a positive
  // count it gives null, as does any negative count.
  if (numChars < 0 || (chars == nullptr && numChars > 0)) return nullptr;
  std::u16string units;
  if (numChars > 0) units.assign(reinterpret_cast<const char16_t*>(chars), numChars);
  // The units were copied above, so the caller's buffer may go away. The new string is not
  // autoreleased: the caller owns it and owes a CFRelease.
  return AsCF(platform_control::newString(std::move(units)));
}

CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex maxLength,
                                             CFStringRef string) {
  StringObject* source = platform_control::asString(checkedCF(string, "CFStringCreateMutableCopy"));
  if (source == nullptr) return nullptr;
  if (maxLength > 0 && static_cast<CFIndex>(source->units.size()) > maxLength) return nullptr;
  return const_cast<CFMutableStringRef>(AsCF(platform_control::newString(source->units)));
}

void CFStringNormalize(CFMutableStringRef string, CFStringNormalizationForm form) {
  StringObject* target = platform_control::asString(checkedCF(string, "CFStringNormalize"));
  if (target == nullptr) return;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = NormalizerFor(form, status);
  if (normalizer == nullptr || U_FAILURE(status)) return;
  icu::UnicodeString source(target->units.data(), static_cast<int32_t>(target->units.size()));
  icu::UnicodeString result = normalizer->normalize(source, status);
  if (U_FAILURE(status)) return;
  target->units.assign(result.getBuffer(), result.length());
}

CFIndex CFStringGetLength(CFStringRef string) {
  StringObject* source = platform_control::asString(checkedCF(string, "CFStringGetLength"));
  return source == nullptr ? 0 : static_cast<CFIndex>(source->units.size());
}

void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer) {
  StringObject* source = platform_control::asString(checkedCF(string, "CFStringGetCharacters"));
  if (source == nullptr || buffer == nullptr || range.location < 0 || range.length < 0) return;
  const CFIndex size = static_cast<CFIndex>(source->units.size());
  if (range.location > size || range.length > size - range.location) return;
  source->units.copy(reinterpret_cast<char16_t*>(buffer), range.length, range.location);
}

// ---- CFURL ----

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url,
                                               CFStringRef pathComponent, Boolean) {
  URLObject* base =
      platform_control::asURL(checkedCF(url, "CFURLCreateCopyAppendingPathComponent"));
  StringObject* component =
      platform_control::asString(checkedCF(pathComponent, "CFURLCreateCopyAppendingPathComponent"));
  if (base == nullptr || component == nullptr) return nullptr;
  std::string path = WithoutTrailingSlash(base->path);
  if (path.empty() || path.back() != '/') path += '/';
  path += platform_control::utf8(component->units);
  return AsCF(platform_control::newURL(WithoutTrailingSlash(std::move(path))));
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url) {
  URLObject* source =
      platform_control::asURL(checkedCF(url, "CFURLCreateCopyDeletingLastPathComponent"));
  if (source == nullptr) return nullptr;
  const std::string path = WithoutTrailingSlash(source->path);
  if (path == "/" || path.empty()) return nullptr;  // nothing left to delete
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return AsCF(platform_control::newURL("."));
  return AsCF(platform_control::newURL(slash == 0 ? "/" : path.substr(0, slash)));
}

CFStringRef CFURLCopyLastPathComponent(CFURLRef url) {
  URLObject* source = platform_control::asURL(checkedCF(url, "CFURLCopyLastPathComponent"));
  if (source == nullptr) return nullptr;
  const std::string path = WithoutTrailingSlash(source->path);
  if (path == "/") return AsCF(platform_control::newStringUTF8("/"));
  const size_t slash = path.rfind('/');
  return AsCF(
      platform_control::newStringUTF8(slash == std::string::npos ? path : path.substr(slash + 1)));
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle) {
  URLObject* source = platform_control::asURL(checkedCF(url, "CFURLCopyFileSystemPath"));
  if (source == nullptr || pathStyle != kCFURLPOSIXPathStyle) return nullptr;
  return AsCF(platform_control::newStringUTF8(WithoutTrailingSlash(source->path)));
}

}  // extern "C"
