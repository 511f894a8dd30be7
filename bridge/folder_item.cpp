// Folder items and path strings, through FSRef, FSSpec and name records.
//
// Every Core Foundation object made here is held by a ScopedCFTypeRef, so that it
// is released on every road out; the two objects that leave (the URL and the path
// of NewNSStringPath) are handed to the autorelease pool instead. Both functions
// run inside guarded bodies: no holder is alive across NSURL_fileURLWithPath or
// NSObject_autorelease, the two messages here that may raise, nor across a call of
// the host's entry points, whose code may raise as well. A raise inside
// autorelease has handed nothing over: HandOver releases the object then and
// raises the same object on.
#include "bridge/folder_item.h"

#include <cstring>

#include "bridge/host_entry.h"
#include "platform/scoped_ref.h"

namespace {

using platform::ScopedCFTypeRef;

constexpr CFIndex kNameCapacity = 255;

// The name in form D, in a copy that takes its place; the name stays as it was
// when no copy can be had.
void NormalizeToFormD(ScopedCFTypeRef<CFStringRef>& name) {
  if (CFMutableStringRef copy = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, name.get())) {
    CFStringNormalize(copy, kCFStringNormalizationFormD);
    name.reset(copy);
  }
}

bool IsHighSurrogate(UniChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The URL of the parent directory with the name appended, the name in form D;
// null when there is no parent URL or no name.
CFURLRef URLFromParentAndName(const FSRef& parent, const HFSUniStr255& name) {
  ScopedCFTypeRef<CFURLRef> parentURL(CFURLCreateFromFSRef(kCFAllocatorDefault, &parent));
  if (!parentURL) return nullptr;
  // A length beyond the record's room would read past it.
  const CFIndex length = name.length < kNameCapacity ? name.length : kNameCapacity;
  if (length == 0) return nullptr;
  ScopedCFTypeRef<CFStringRef> leaf(
      CFStringCreateWithCharacters(kCFAllocatorDefault, name.unicode, length));
  if (!leaf) return nullptr;
  NormalizeToFormD(leaf);
  return CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, parentURL.get(), leaf.get(),
                                               false);
}

// A name record of the string's first 255 code units at most, never ending in the
// first half of a surrogate pair; the rest of the record is zero.
void FillNameRecord(CFStringRef string, HFSUniStr255* record) {
  std::memset(record, 0, sizeof *record);
  const CFIndex length = CFStringGetLength(string);
  CFIndex count = length < kNameCapacity ? length : kNameCapacity;
  if (count < 0) count = 0;
  CFStringGetCharacters(string, CFRange{0, count}, record->unicode);
  if (count < length && IsHighSurrogate(record->unicode[count - 1])) record->unicode[--count] = 0;
  record->length = static_cast<UInt16>(count);
}

// An existing item: by its parent and stored name, or by FSSpec for a volume's root
// (or when the File Manager gives no parent or name).
REALfolderItemStruct* ExistingItem(const FSRef& item) {
  FSCatalogInfo info{};
  FSRef parent{};
  if (FSGetCatalogInfo(&item, kFSCatInfoNodeID, &info, nullptr, nullptr, &parent) == noErr) {
    if (info.nodeID == fsRtDirID) std::memset(&parent, 0, sizeof parent);
    HFSUniStr255 name{};
    const OSErr nameError =
        FSGetCatalogInfo(&item, kFSCatInfoNone, nullptr, &name, nullptr, nullptr);
    const OSErr parentError =
        FSGetCatalogInfo(&parent, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr);
    if (nameError == noErr && parentError == noErr)
      return REALFolderItemFromParentFSRef(&parent, &name);
  }
  FSSpec spec{};
  if (FSGetCatalogInfo(&item, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr) != noErr)
    return nullptr;
  return REALFolderItemFromFSSpec(&spec);
}

// The existing parent directory of an item that does not exist, and its name in
// form D as a name record; false when either cannot be had.
bool ParentAndNameRecord(CFURLRef url, FSRef* parent, HFSUniStr255* record) {
  ScopedCFTypeRef<CFURLRef> parentURL(
      CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, url));
  if (!parentURL || !CFURLGetFSRef(parentURL.get(), parent)) return false;
  ScopedCFTypeRef<CFStringRef> leaf(CFURLCopyLastPathComponent(url));
  if (!leaf) return false;
  NormalizeToFormD(leaf);
  FillNameRecord(leaf.get(), record);
  return true;
}

// An item that does not exist: its existing parent directory and its name in form D.
// The holders are gone before the host makes the item: host code may raise too.
REALfolderItemStruct* MissingItem(CFURLRef url) {
  FSRef parent{};
  HFSUniStr255 record;
  if (!ParentAndNameRecord(url, &parent, &record)) return nullptr;
  return REALFolderItemFromParentFSRef(&parent, &record);
}

// The item's URL, owned by the caller: from its own FSRef, else from its parent's
// FSRef and its name; null when neither gives one.
CFURLRef CopyItemURL(REALfolderItemStruct* item) {
  HFSUniStr255 name;
  std::memset(&name, 0, sizeof name);
  FSRef ref{};
  if (REALFSRefFromFolderItem(item, &ref, nullptr)) {
    if (CFURLRef url = CFURLCreateFromFSRef(kCFAllocatorDefault, &ref)) return url;
  }
  if (REALFSRefFromFolderItem(item, &ref, &name)) return URLFromParentAndName(ref, name);
  return nullptr;
}

void AutoreleaseIn(void* object) { NSObject_autorelease(*static_cast<NSObjectRef*>(object)); }

// Hands an owned object (not null) to the autorelease pool, in a frame of its own:
// when autorelease raises, the pool has not taken the object, so it is released
// here and the same object is raised on.
void HandOver(CFTypeRef owned, NSObjectRef object) {
  NSObjectRef raised = nullptr;
  if (PlatformExceptionTry(AutoreleaseIn, &object, &raised)) {
    CFRelease(owned);
    PlatformExceptionThrow(raised);
  }
}

}  // namespace

extern "C" {

// No holder here: both objects go to the pool through HandOver.
NSStringRef NewNSStringPath(REALfolderItemStruct* item) {
  if (item == nullptr) return nullptr;
  const CFURLRef url = CopyItemURL(item);
  if (url == nullptr) return nullptr;
  HandOver(url, PlatformAsObject(PlatformNSURL(url)));
  const CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  if (path == nullptr) return nullptr;
  HandOver(path, PlatformAsObject(PlatformNSString(path)));
  return PlatformNSString(path);
}

REALfolderItemStruct* NSStringRBFile(NSStringRef path) {
  if (path == nullptr) return nullptr;
  NSURLRef url = NSURL_fileURLWithPath(path);  // autoreleased
  if (url == nullptr) return nullptr;
  FSRef item{};
  if (CFURLGetFSRef(PlatformCFURL(url), &item)) return ExistingItem(item);
  return MissingItem(PlatformCFURL(url));
}

}  // extern "C"
