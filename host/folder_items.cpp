// The host's folder items over the File Manager: a folder item stands for a path;
// references cross as FSRef (an existing object), FSRef of the parent plus a
// UTF-16 name (an object that may not exist yet), or FSSpec.
#include "host/folder_items.h"

#include <cstring>
#include <optional>
#include <string>

#include "host/host.h"
#include "platform/control.h"

namespace {

using hostsim::Host;
using hostsim::HostFolderItem;
using hostsim::HostObject;

// Null unless the handle is a live object of the folder item kind. The kind is checked before the
// cast because windows and exceptions are in the same table.
HostFolderItem* FindItem(Host& host, REALfolderItemStruct* item) {
  HostObject* found = host.objects().find(item);
  return found != nullptr && found->kind == HostObject::Kind::FolderItem
             ? static_cast<HostFolderItem*>(found)
             : nullptr;
}

// "/a/b" -> "/a" and "b"; "/b" -> "/" and "b".
std::string ParentPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A bare name such as "b" lies in the current directory, so its parent is ".".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The counterpart of ParentPath: both split at the last slash, and a path without one is all name.
std::string LastComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Zeroes the whole record first, so no old units remain behind a shorter name.
void FillName(const std::string& utf8, HFSUniStr255* name) {
  std::memset(name, 0, sizeof *name);
  const std::u16string units = platform_control::utf16(utf8);
  size_t count = units.size();
  if (count > 255) {
    count = 255;
    // The last unit kept is a high surrogate whose partner was cut off. With 256 units and such a
    // unit at index 254, 254 are kept.
    if (units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF) --count;
  }
  name->length = static_cast<UInt16>(count);
  units.copy(reinterpret_cast<char16_t*>(name->unicode), count);
}

// Makes an item for the path without looking at the file system.
REALfolderItemStruct* NewItem(Host& host, const std::string& path) {
  return reinterpret_cast<REALfolderItemStruct*>(hostsim::AsHandle(host.makeFolderItem(path)));
}

}  // namespace

extern "C" {

unsigned char HostFSRefFromFolderItem(REALfolderItemStruct* item, FSRef* ref, HFSUniStr255* name) {
  Host* host = Host::current();
  // With no host this answers failure quietly, where the entry points that use Current() abort.
  if (host == nullptr) return 0;
  HostFolderItem* folder = FindItem(*host, item);
  bool ok = false;
  if (folder != nullptr && ref != nullptr) {
    // The name pointer selects the form of the reference: null asks for the item itself, a record
    // asks for parent and name.
    if (name == nullptr) {
      ok = platform_control::fsRefForPath(folder->path, ref);
    } else if (platform_control::fsRefForPath(ParentPath(folder->path), ref)) {
      // Filled once the parent is known to resolve, so the record is untouched on failure. For
      // "/a/b" the reference is to "/a" and the name is "b", whether or not "b" exists.
      FillName(LastComponent(folder->path), name);
      ok = true;
    }
  }
  // Recorded on success and failure alike, for example "/a/b parent+name -> true".
  host->record("REALFSRefFromFolderItem",
               (folder != nullptr ? folder->path : std::string("(not a folder item)")) +
                   (name != nullptr ? " parent+name" : " item") + (ok ? " -> true" : " -> false"));
  return ok ? 1 : 0;
}

REALfolderItemStruct* HostFolderItemFromParentFSRef(const FSRef* parent, const HFSUniStr255* name) {
  Host* host = Host::current();
  if (host == nullptr) return nullptr;
  std::optional<std::string> directory = platform_control::pathForFSRef(parent);
  if (!directory || name == nullptr) {
    // With both arguments unusable, the invalid parent is the one reported.
    host->record("REALFolderItemFromParentFSRef", directory ? "(no name)" : "(invalid parent)");
    return nullptr;
  }
  // The length comes from the caller and the array holds 255 units, so a length of 300 reads 255.
  const size_t count = name->length < 255 ? name->length : 255;
  std::string path = *directory;
  // The root already ends in a slash: "/" and "b" give "/b", not "//b".
  if (path.back() != '/') path += '/';
  path += platform_control::utf8(
      std::u16string(reinterpret_cast<const char16_t*>(name->unicode), count));
  host->record("REALFolderItemFromParentFSRef", path);
  return NewItem(*host, path);
}

REALfolderItemStruct* HostFolderItemFromFSSpec(const FSSpec* spec) {
  Host* host = Host::current();
  if (host == nullptr) return nullptr;
  std::optional<std::string> path = platform_control::pathForFSSpec(spec);
  // Recorded before the result is decided, so a spec that designates nothing is logged too.
  host->record("FolderItemFromFSSpec", path ? *path : std::string("(unknown)"));
  return path ? NewItem(*host, *path) : nullptr;
}

}  // extern "C"
