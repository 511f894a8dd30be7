// Folder items and path strings, through FSRef, FSSpec and name records.
//
// Every Core Foundation object made here is held by a ScopedCFTypeRef, so that it
// is released on every road out; the two objects that leave (the URL and the path
// of NewNSStringPath) are handed to the autorelease pool instead. A raise runs no
// destructor, so no ScopedCFTypeRef is alive across a message: the CF calls and
// the host's entry points raise nothing.
#include "bridge/folder_item.h"

#include <cstring>

#include "bridge/host_entry.h"

namespace {

// Owns one Core Foundation reference and gives it back when it goes out of scope.
template <typename T>
class ScopedCFTypeRef {
 public:
  explicit ScopedCFTypeRef(T object = nullptr) : object_(object) {}
  ~ScopedCFTypeRef() { reset(); }
  ScopedCFTypeRef(const ScopedCFTypeRef&) = delete;
  ScopedCFTypeRef& operator=(const ScopedCFTypeRef&) = delete;

  T get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Takes a new reference in place of the one held (which is released).
  void reset(T object = nullptr) {
    T old = object_;
    object_ = object;
    if (old != nullptr) CFRelease(old);
  }
  // Gives up the reference without releasing it.
  T release() {
    T object = object_;
    object_ = nullptr;
    return object;
  }

 private:
  T object_;
};

// NSString and CFString, NSURL and CFURL are the same objects.
NSObjectRef AsObject(CFTypeRef object) {
  return const_cast<NSObjectRef>(static_cast<const PlatformObject*>(object));
}
CFURLRef AsCFURL(NSURLRef url) { return static_cast<CFURLRef>(static_cast<const void*>(url)); }

constexpr CFIndex kNameCapacity = 255;

bool IsHighSurrogate(UniChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The URL of the parent directory with the name appended, the name in form D;
// null when there is no parent URL or no name.
CFURLRef URLFromParentAndName(const FSRef& parent, const HFSUniStr255& name) {
  ScopedCFTypeRef<CFURLRef> parentURL(CFURLCreateFromFSRef(kCFAllocatorDefault, &parent));
  if (!parentURL) return nullptr;
  // A length beyond the record's room would read past it.
  const CFIndex length = name.length < kNameCapacity ? name.length : kNameCapacity;
  if (length == 0) return nullptr;
  ScopedCFTypeRef<CFStringRef> leaf(CFStringCreateWithCharacters(kCFAllocatorDefault, name.unicode, length));
  if (!leaf) return nullptr;
  if (CFMutableStringRef copy = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, leaf.get())) {
    CFStringNormalize(copy, kCFStringNormalizationFormD);
    leaf.reset(copy);
  }
  return CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, parentURL.get(), leaf.get(), false);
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
    const OSErr nameError = FSGetCatalogInfo(&item, kFSCatInfoNone, nullptr, &name, nullptr, nullptr);
    const OSErr parentError = FSGetCatalogInfo(&parent, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr);
    if (nameError == noErr && parentError == noErr) return REALFolderItemFromParentFSRef(&parent, &name);
  }
  FSSpec spec{};
  if (FSGetCatalogInfo(&item, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr) != noErr) return nullptr;
  return REALFolderItemFromFSSpec(&spec);
}

// An item that does not exist: its existing parent directory and its name in form D.
REALfolderItemStruct* MissingItem(CFURLRef url) {
  ScopedCFTypeRef<CFURLRef> parentURL(CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, url));
  if (!parentURL) return nullptr;
  FSRef parent{};
  if (!CFURLGetFSRef(parentURL.get(), &parent)) return nullptr;
  ScopedCFTypeRef<CFStringRef> leaf(CFURLCopyLastPathComponent(url));
  if (!leaf) return nullptr;
  CFMutableStringRef copy = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, leaf.get());
  ScopedCFTypeRef<CFStringRef> name(copy != nullptr ? copy : static_cast<CFStringRef>(CFRetain(leaf.get())));
  if (copy != nullptr) CFStringNormalize(copy, kCFStringNormalizationFormD);
  HFSUniStr255 record;
  FillNameRecord(name.get(), &record);
  return REALFolderItemFromParentFSRef(&parent, &record);
}

}  // namespace

extern "C" {

NSStringRef NewNSStringPath(REALfolderItemStruct* item) {
  if (item == nullptr) return nullptr;
  HFSUniStr255 name;
  std::memset(&name, 0, sizeof name);
  FSRef ref{};
  // A plain reference: nothing with a destructor may be alive at the autorelease
  // below, which may raise, and every road here hands the URL to it.
  CFURLRef url = nullptr;
  if (REALFSRefFromFolderItem(item, &ref, nullptr)) url = CFURLCreateFromFSRef(kCFAllocatorDefault, &ref);
  if (url == nullptr && REALFSRefFromFolderItem(item, &ref, &name)) url = URLFromParentAndName(ref, name);
  NSURLRef pooled = NSObject_autorelease(AsObject(url));
  if (pooled == nullptr) return nullptr;
  CFStringRef path = CFURLCopyFileSystemPath(AsCFURL(pooled), kCFURLPOSIXPathStyle);
  if (path == nullptr) return nullptr;
  return NSObject_autorelease(AsObject(path));
}

REALfolderItemStruct* NSStringRBFile(NSStringRef path) {
  if (path == nullptr) return nullptr;
  NSURLRef url = NSURL_fileURLWithPath(path);  // autoreleased
  if (url == nullptr) return nullptr;
  FSRef item{};
  if (CFURLGetFSRef(AsCFURL(url), &item)) return ExistingItem(item);
  return MissingItem(AsCFURL(url));
}

}  // extern "C"
