// Core Foundation and the File Manager over Foundation. This AppKit has neither:
// a CFString is an NSString and a CFURL a file NSURL, as toll-free bridging has it,
// and an FSRef designates an existing file-system object by path.
//
// An FSRef holds a magic word, the id of the object's canonical path in a
// process-wide registry, and the st_dev/st_ino the object had when the reference
// was made; each use checks that the path still names that object. An all-zero
// FSRef is invalid. An FSSpec carries the registry id of the object itself in
// parID (with a fixed vRefNum), and the object's name in UTF-8, cut to 63 bytes.
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cocoa/cocoa_internal.h"
#include "platform/standin/control.h"

using namespace cocoa;

namespace {

constexpr uint32_t kRefMagic = 0x46535266;  // 'FSRf'
constexpr SInt16 kSpecVolume = -7777;

struct RefBody {
  uint32_t magic;
  uint32_t id;
  uint64_t device;
  uint64_t inode;
};
static_assert(sizeof(RefBody) <= sizeof(FSRef));

class Registry {
 public:
  uint32_t idFor(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = ids_.find(path);
    if (found != ids_.end()) return found->second;
    paths_.push_back(path);
    const uint32_t number = static_cast<uint32_t>(paths_.size());
    ids_.emplace(path, number);
    return number;
  }
  std::optional<std::string> pathFor(uint32_t number) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (number == 0 || number > paths_.size()) return std::nullopt;
    return paths_[number - 1];
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> paths_;
  std::unordered_map<std::string, uint32_t> ids_;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // lives for the process
  return *registry;
}

std::optional<std::string> CanonicalPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string canonical(resolved);
  std::free(resolved);
  return canonical;
}

std::string ParentOf(const std::string& canonical) {
  const size_t slash = canonical.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : canonical.substr(0, slash);
}

std::string NameOf(const std::string& canonical) {
  return canonical == "/" ? "/" : canonical.substr(canonical.rfind('/') + 1);
}

void MakeRef(const std::string& canonical, const struct stat& info, FSRef* ref) {
  std::memset(ref, 0, sizeof *ref);
  RefBody body{kRefMagic, TheRegistry().idFor(canonical), static_cast<uint64_t>(info.st_dev),
               static_cast<uint64_t>(info.st_ino)};
  std::memcpy(ref->hidden, &body, sizeof body);
}

struct Resolved {
  std::string path;
  struct stat info;
};

OSErr Resolve(const FSRef* ref, Resolved* out) {
  if (ref == nullptr) return paramErr;
  RefBody body;
  std::memcpy(&body, ref->hidden, sizeof body);
  if (body.magic != kRefMagic) return nsvErr;
  std::optional<std::string> path = TheRegistry().pathFor(body.id);
  if (!path) return nsvErr;
  struct stat info;
  if (lstat(path->c_str(), &info) != 0 || static_cast<uint64_t>(info.st_dev) != body.device ||
      static_cast<uint64_t>(info.st_ino) != body.inode) {
    return fnfErr;
  }
  out->path = *path;
  out->info = info;
  return noErr;
}

// "/" and mount points: the directory lies on another device than its parent.
bool IsVolumeRoot(const Resolved& object) {
  if (object.path == "/") return true;
  if (!S_ISDIR(object.info.st_mode)) return false;
  struct stat parent;
  return stat(ParentOf(object.path).c_str(), &parent) == 0 && parent.st_dev != object.info.st_dev;
}

UInt32 NodeID(const Resolved& object) {
  if (IsVolumeRoot(object)) return fsRtDirID;
  const UInt32 truncated = static_cast<UInt32>(object.info.st_ino);
  return truncated <= fsRtDirID ? truncated | 0x80000000u : truncated;
}

void FillName(const std::string& utf8, HFSUniStr255* name) {
  std::memset(name, 0, sizeof *name);
  NSString* string = String(utf8);
  NSUInteger count = [string length];
  if (count > 255) {
    count = 255;
    const unichar last = [string characterAtIndex:count - 1];
    if (last >= 0xD800 && last <= 0xDBFF) --count;  // keep pairs whole
  }
  name->length = static_cast<UInt16>(count);
  [string getCharacters:reinterpret_cast<unichar*>(name->unicode) range:NSMakeRange(0, count)];
}

void FillSpec(const Resolved& object, FSSpec* spec) {
  std::memset(spec, 0, sizeof *spec);
  spec->vRefNum = kSpecVolume;
  spec->parID = static_cast<int32_t>(TheRegistry().idFor(object.path));
  const std::string name = NameOf(object.path);
  size_t length = name.size() < 63 ? name.size() : 63;
  while (length > 0 && length < name.size() && (name[length] & 0xC0) == 0x80) --length;
  spec->name[0] = static_cast<unsigned char>(length);
  std::memcpy(spec->name + 1, name.data(), length);
}

void FillParent(const Resolved& object, FSRef* parentRef) {
  std::memset(parentRef, 0, sizeof *parentRef);
  if (IsVolumeRoot(object)) return;
  const std::string parent = ParentOf(object.path);
  struct stat info;
  if (stat(parent.c_str(), &info) == 0) MakeRef(parent, info, parentRef);
}

NSString* AsString(CFStringRef string) { return (NSString*)string; }
NSURL* AsURL(CFURLRef url) { return (NSURL*)url; }
CFURLRef NewFileURL(NSString* path) {
  return path != nil ? (CFURLRef)[[NSURL alloc] initFileURLWithPath:path] : nullptr;
}
CFStringRef Owned(NSString* string) { return (CFStringRef)[string retain]; }

}  // namespace

namespace standin {

bool fsRefForPath(const std::string& path, FSRef* ref) {
  if (ref == nullptr) return false;
  std::optional<std::string> canonical = CanonicalPath(path);
  struct stat info;
  if (!canonical || lstat(canonical->c_str(), &info) != 0) return false;
  MakeRef(*canonical, info, ref);
  return true;
}

std::optional<std::string> pathForFSRef(const FSRef* ref) {
  Resolved object;
  if (Resolve(ref, &object) != noErr) return std::nullopt;
  return object.path;
}

std::optional<std::string> pathForFSSpec(const FSSpec* spec) {
  if (spec == nullptr || spec->vRefNum != kSpecVolume || spec->parID <= 0) return std::nullopt;
  return TheRegistry().pathFor(static_cast<uint32_t>(spec->parID));
}

}  // namespace standin

extern "C" {

CFTypeRef CFRetain(CFTypeRef object) { return (CFTypeRef)[(id)object retain]; }
void CFRelease(CFTypeRef object) { [(id)object release]; }

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) {
  if (numChars < 0 || (chars == nullptr && numChars > 0)) return nullptr;
  return (CFStringRef)[[NSString alloc] initWithCharacters:reinterpret_cast<const unichar*>(chars)
                                                    length:(NSUInteger)numChars];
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
    case kCFStringNormalizationFormD: [s setString:[s decomposedStringWithCanonicalMapping]]; break;
    case kCFStringNormalizationFormC: [s setString:[s precomposedStringWithCanonicalMapping]]; break;
    case kCFStringNormalizationFormKD: [s setString:[s decomposedStringWithCompatibilityMapping]]; break;
    case kCFStringNormalizationFormKC: [s setString:[s precomposedStringWithCompatibilityMapping]]; break;
    default: break;
  }
}

CFIndex CFStringGetLength(CFStringRef string) {
  return string != nullptr ? (CFIndex)[AsString(string) length] : 0;
}

void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer) {
  if (string == nullptr || buffer == nullptr || range.location < 0 || range.length <= 0) return;
  [AsString(string) getCharacters:reinterpret_cast<unichar*>(buffer)
                            range:NSMakeRange((NSUInteger)range.location, (NSUInteger)range.length)];
}

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef, const FSRef* ref) {
  Resolved object;
  if (Resolve(ref, &object) != noErr) return nullptr;
  EnsurePool();
  return NewFileURL(String(object.path));
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* ref) {
  if (url == nullptr || ![AsURL(url) isFileURL]) return false;
  return standin::fsRefForPath(Utf8([AsURL(url) path]), ref);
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
  Resolved object;
  if (OSErr error = Resolve(ref, &object); error != noErr) return error;
  EnsurePool();
  if (catalogInfo != nullptr && (whichInfo & kFSCatInfoNodeID) != 0) {
    catalogInfo->nodeID = NodeID(object);
  }
  if (outName != nullptr) FillName(NameOf(object.path), outName);
  if (fsSpec != nullptr) FillSpec(object, fsSpec);
  if (parentRef != nullptr) FillParent(object, parentRef);
  return noErr;
}

}  // extern "C"
