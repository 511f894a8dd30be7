// Core Foundation and the File Manager over Foundation. This AppKit has neither:
// a CFString is an NSString and a CFURL a file NSURL, as toll-free bridging has it,
// and an FSRef designates an existing file-system object by path.
//
// The FSRef registry itself is shared with the stand-in
// (platform/common/fsref_registry.h).
#include <optional>
#include <string>

#include "platform/cocoa/cocoa_internal.h"
#include "platform/common/fsref_registry.h"
#include "platform/control.h"
#include "platform/scoped_ref.h"

using namespace cocoa;
using platform::OwnershipPolicy;
using platform::ScopedCFTypeRef;

namespace {

// A name's UTF-16 code units, as the platform converts them (malformed UTF-8 gives
// U+FFFD).
std::u16string NameUnits(const std::string& utf8) { return platform_control::utf16(utf8); }

// An NSString of the UTF-8 text, the caller's own (never nil). It is released,
// never autoreleased: the functions here make no object that a raise injected at
// autorelease would leave to no one.
NSString* NewString(const std::string& utf8) {
  const std::u16string units = platform_control::utf16(utf8);
  return [[NSString alloc] initWithCharacters:reinterpret_cast<const unichar*>(units.data())
                                       length:units.size()];
}

NSString* AsString(CFStringRef string) { return (NSString*)Obj(PlatformNSString(string)); }
NSURL* AsURL(CFURLRef url) { return (NSURL*)Obj(PlatformNSURL(url)); }
CFURLRef NewFileURL(NSString* path) {
  return path != nil ? PlatformCFURL(Ref([[NSURL alloc] initFileURLWithPath:path])) : nullptr;
}
// The result of a Copy function: a reference of the caller's own.
CFStringRef Owned(NSString* string) {
  return ScopedCFTypeRef<CFStringRef>(PlatformCFString(Ref(string)), OwnershipPolicy::kRetain)
      .release();
}

}  // namespace

extern "C" {

CFTypeRef CFRetain(CFTypeRef object) { return (CFTypeRef)[(id)object retain]; }
void CFRelease(CFTypeRef object) { [(id)object release]; }

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) {
  if (numChars < 0 || (chars == nullptr && numChars > 0)) return nullptr;
  NSString* string = [[NSString alloc] initWithCharacters:reinterpret_cast<const unichar*>(chars)
                                                   length:(NSUInteger)numChars];
  return PlatformCFString(Ref(string));
}

CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFStringRef string) {
  if (string == nullptr) return nullptr;
  return (CFMutableStringRef)[AsString(string) mutableCopy];
}

void CFStringNormalize(CFMutableStringRef string, CFStringNormalizationForm form) {
  NSMutableString* s = (NSMutableString*)string;
  if (s == nil) return;
  EnsurePool();
  switch (form) {
    case kCFStringNormalizationFormD:
      [s setString:[s decomposedStringWithCanonicalMapping]];
      break;
    case kCFStringNormalizationFormC:
      [s setString:[s precomposedStringWithCanonicalMapping]];
      break;
    case kCFStringNormalizationFormKD:
      [s setString:[s decomposedStringWithCompatibilityMapping]];
      break;
    case kCFStringNormalizationFormKC:
      [s setString:[s precomposedStringWithCompatibilityMapping]];
      break;
    default:
      break;
  }
}

CFIndex CFStringGetLength(CFStringRef string) {
  return string != nullptr ? (CFIndex)[AsString(string) length] : 0;
}

void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer) {
  if (string == nullptr || buffer == nullptr || range.location < 0 || range.length <= 0) return;
  [AsString(string)
      getCharacters:reinterpret_cast<unichar*>(buffer)
              range:NSMakeRange((NSUInteger)range.location, (NSUInteger)range.length)];
}

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef, const FSRef* ref) {
  std::optional<std::string> path = platform_control::pathForFSRef(ref);
  if (!path) return nullptr;
  NSString* string = NewString(*path);
  const CFURLRef url = NewFileURL(string);
  [string release];
  return url;
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* ref) {
  if (url == nullptr || ![AsURL(url) isFileURL]) return false;
  return platform_control::fsRefForPath(Utf8([AsURL(url) path]), ref);
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url,
                                               CFStringRef pathComponent, Boolean) {
  if (url == nullptr || pathComponent == nullptr) return nullptr;
  EnsurePool();
  return NewFileURL([[AsURL(url) path] stringByAppendingPathComponent:AsString(pathComponent)]);
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url) {
  if (url == nullptr) return nullptr;
  EnsurePool();
  NSString* path = [AsURL(url) path];
  if (path == nil || [path isEqualToString:@"/"]) return nullptr;
  return NewFileURL([path stringByDeletingLastPathComponent]);
}

CFStringRef CFURLCopyLastPathComponent(CFURLRef url) {
  if (url == nullptr) return nullptr;
  EnsurePool();
  NSString* last = [[AsURL(url) path] lastPathComponent];
  return [last length] > 0 ? Owned(last) : nullptr;
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle) {
  if (url == nullptr) return nullptr;
  EnsurePool();
  NSString* path = [AsURL(url) path];
  return path != nil ? Owned(path) : nullptr;
}

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef) {
  return fsref::catalogInfo(ref, whichInfo, catalogInfo, outName, fsSpec, parentRef, NameUnits);
}

}  // extern "C"
