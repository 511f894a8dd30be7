// The registry of canonical paths behind FSRef and FSSpec (see fsref_registry.h).
#include "platform/common/fsref_registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/control.h"

namespace {

constexpr uint32_t kRefMagic = 0x46535266;  // 'FSRf'
constexpr SInt16 kSpecVolume = -7777;       // the vRefNum of every FSSpec made here

// Test control: whether a volume's root answers a valid parent reference.
bool gRootsAnswerAParent = false;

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
    const uint32_t id = static_cast<uint32_t>(paths_.size());
    ids_.emplace(path, id);
    return id;
  }
  std::optional<std::string> pathFor(uint32_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (id == 0 || id > paths_.size()) return std::nullopt;
    return paths_[id - 1];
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

// What a reference checks of the object behind a path, and what the catalogue
// answers of it.
struct Identity {
  uint64_t device;
  uint64_t inode;
  bool directory;
};

// The identity of the object at path, of the link itself when link is kNoFollow
// (as lstat), of its target otherwise (as stat); false when there is none. On
// Linux by statx, asking for no more than the type and the inode: the device
// numbers come with every answer.
constexpr bool kNoFollow = true;
bool IdentityOf(const std::string& path, bool noFollow, Identity* out) {
#if defined(__linux__) && defined(STATX_INO)
  struct statx info;
  if (statx(AT_FDCWD, path.c_str(), noFollow ? AT_SYMLINK_NOFOLLOW : 0, STATX_TYPE | STATX_INO,
            &info) != 0 ||
      (info.stx_mask & (STATX_TYPE | STATX_INO)) != (STATX_TYPE | STATX_INO)) {
    return false;
  }
  *out = {static_cast<uint64_t>(makedev(info.stx_dev_major, info.stx_dev_minor)), info.stx_ino,
          S_ISDIR(info.stx_mode)};
#else
  struct stat info;
  if ((noFollow ? lstat(path.c_str(), &info) : stat(path.c_str(), &info)) != 0) return false;
  *out = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
          S_ISDIR(info.st_mode)};
#endif
  return true;
}

void MakeRef(const std::string& canonical, const Identity& info, FSRef* ref) {
  std::memset(ref, 0, sizeof *ref);
  RefBody body{kRefMagic, TheRegistry().idFor(canonical), info.device, info.inode};
  std::memcpy(ref->hidden, &body, sizeof body);
}

struct Resolved {
  std::string path;
  Identity info;
};

// The object an FSRef designates, or the File Manager's error for it.
OSErr Resolve(const FSRef* ref, Resolved* out) {
  if (ref == nullptr) return paramErr;
  RefBody body;
  std::memcpy(&body, ref->hidden, sizeof body);
  if (body.magic != kRefMagic) return nsvErr;
  std::optional<std::string> path = TheRegistry().pathFor(body.id);
  if (!path) return nsvErr;
  Identity info;
  if (!IdentityOf(*path, kNoFollow, &info) || info.device != body.device ||
      info.inode != body.inode) {
    return fnfErr;
  }
  out->path = std::move(*path);
  out->info = info;
  return noErr;
}

// "/" and mount points: the directory lies on another device than its parent.
bool IsVolumeRoot(const Resolved& object) {
  if (object.path == "/") return true;
  if (!object.info.directory) return false;
  Identity parent;
  return IdentityOf(ParentOf(object.path), !kNoFollow, &parent) &&
         parent.device != object.info.device;
}

UInt32 NodeID(const Resolved& object) {
  if (IsVolumeRoot(object)) return fsRtDirID;
  const UInt32 truncated = static_cast<UInt32>(object.info.inode);
  // 1 and 2 belong to a volume's root and its parent; keep other objects off them.
  return truncated <= fsRtDirID ? truncated | 0x80000000u : truncated;
}

void FillName(const std::u16string& units, HFSUniStr255* name) {
  std::memset(name, 0, sizeof *name);
  size_t count = units.size();
  if (count > 255) {
    count = 255;
    if (units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF) --count;  // keep pairs whole
  }
  name->length = static_cast<UInt16>(count);
  units.copy(reinterpret_cast<char16_t*>(name->unicode), count);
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
  std::memset(parentRef, 0, sizeof *parentRef);  // a volume's root has no parent
  if (!gRootsAnswerAParent && IsVolumeRoot(object)) return;
  const std::string parent = ParentOf(object.path);
  Identity info;
  if (IdentityOf(parent, !kNoFollow, &info)) MakeRef(parent, info, parentRef);
}

}  // namespace

namespace fsref {

OSErr catalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                  HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef, NameUnits nameUnits) {
  Resolved object;
  if (OSErr error = Resolve(ref, &object); error != noErr) return error;
  if (catalogInfo != nullptr && (whichInfo & kFSCatInfoNodeID) != 0) {
    catalogInfo->nodeID = NodeID(object);
  }
  if (outName != nullptr) FillName(nameUnits(NameOf(object.path)), outName);
  if (fsSpec != nullptr) FillSpec(object, fsSpec);
  if (parentRef != nullptr) FillParent(object, parentRef);
  return noErr;
}

}  // namespace fsref

namespace platform_control {

bool fsRefForPath(const std::string& path, FSRef* ref) {
  if (ref == nullptr) return false;
  std::optional<std::string> canonical = CanonicalPath(path);
  Identity info;
  if (!canonical || !IdentityOf(*canonical, kNoFollow, &info)) return false;
  MakeRef(*canonical, info, ref);
  return true;
}

std::optional<std::string> pathForFSRef(const FSRef* ref) {
  Resolved object;
  if (Resolve(ref, &object) != noErr) return std::nullopt;
  return object.path;
}

void setVolumeRootsAnswerAParent(bool answer) { gRootsAnswerAParent = answer; }

std::optional<std::string> pathForFSSpec(const FSSpec* spec) {
  if (spec == nullptr || spec->vRefNum != kSpecVolume || spec->parID <= 0) return std::nullopt;
  return TheRegistry().pathFor(static_cast<uint32_t>(spec->parID));
}

}  // namespace platform_control
