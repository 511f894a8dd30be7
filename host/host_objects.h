// The simulated host's objects: reference-counted, handed to the plugin as opaque
// REALobjectStruct* (REALwindowStruct*, REALfolderItemStruct*, ...) handles.
// Leaked and over-released references stay visible to tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "plugin/rb_records.h"

namespace hostsim {

struct HostObject {
  enum class Kind { Window, FolderItem, Exception, String };
  explicit HostObject(Kind k) : kind(k) {}
  virtual ~HostObject() = default;
  Kind kind;
  int32_t references = 1;  // the creator's reference
};

// A host Window. Its integer property "Handle" is the address of its NSWindow (0 for none).
struct HostWindow : HostObject {
  HostWindow() : HostObject(Kind::Window) {}
  std::string name;
  int32_t handle = 0;
  bool handleReadFails = false;  // "REALGetPropValueInt" answers false for "Handle"
};

// A host FolderItem: a path, whether or not anything exists there.
struct HostFolderItem : HostObject {
  HostFolderItem() : HostObject(Kind::FolderItem) {}
  std::string path;  // UTF-8, absolute
};

// A host exception object as the companion plugin part makes it from an NSException.
struct HostException : HostObject {
  HostException() : HostObject(Kind::Exception) {}
  std::string name;
  std::string reason;
};

struct HostString : HostObject {
  HostString() : HostObject(Kind::String) {}
  std::string text;
};

// All host objects of one simulated host. An object leaves the table when its last
// reference is given back; a handle that is not (or no longer) live is rejected.
class ObjectTable {
 public:
  template <typename T>
  T* make() {
    auto object = std::make_shared<T>();
    T* raw = object.get();
    objects_.emplace(raw, std::move(object));
    ++made_;
    return raw;
  }

  HostObject* find(const void* handle) const;  // null when not live
  // The live object itself, for a holder of a counted reference: it stays readable
  // (never reused) even when given back once too often. Null when not live.
  std::shared_ptr<HostObject> share(const void* handle) const;
  void lock(const void* handle);    // one more reference
  void unlock(const void* handle);  // one reference back; counts over-releases
  size_t liveCount() const { return objects_.size(); }
  size_t liveCount(HostObject::Kind kind) const;
  size_t made() const { return made_; }
  size_t overReleases() const { return overReleases_; }
  void clear();

 private:
  std::unordered_map<const void*, std::shared_ptr<HostObject>> objects_;
  size_t made_ = 0;
  size_t overReleases_ = 0;
};

template <typename T>
inline REALobject AsHandle(T* object) {
  return reinterpret_cast<REALobject>(static_cast<HostObject*>(object));
}

}  // namespace hostsim
