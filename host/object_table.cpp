/*
 * Looks host objects up by handle and counts their references: lock adds one, unlock takes one
 * away and drops the object from the table at zero. An unknown handle is ignored by lock but
 * counted by unlock.
 */
#include "host/host_objects.h"

namespace hostsim {

HostObject* ObjectTable::find(const void* handle) const {
  auto it = objects_.find(handle);
  return it == objects_.end() ? nullptr : it->second.get();
}

// The shared pointer keeps the object alive even after unlock or clear has dropped it from the
// table.
std::shared_ptr<HostObject> ObjectTable::share(const void* handle) const {
  auto it = objects_.find(handle);
  return it == objects_.end() ? nullptr : it->second;
}

void ObjectTable::lock(const void* handle) {
  if (HostObject* object = find(handle)) ++object->references;
}

void ObjectTable::unlock(const void* handle) {
  auto it = objects_.find(handle);
  if (it == objects_.end()) {
    ++overReleases_;  // given back once too often, or never a host object
    return;
  }
  if (--it->second->references <= 0) objects_.erase(it);
}

size_t ObjectTable::liveCount(HostObject::Kind kind) const {
  size_t count = 0;
  for (const auto& entry : objects_) {
    if (entry.second->kind == kind) ++count;
  }
  return count;
}

void ObjectTable::clear() {
  objects_.clear();
  made_ = 0;
  overReleases_ = 0;
}

}  // namespace hostsim
