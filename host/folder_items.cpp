// The host's folder items over the File Manager: a folder item stands for a path;
// references cross as FSRef (an existing object), FSRef of the parent plus a
// UTF-16 name (an object that may not exist yet), or FSSpec.
#include "host/folder_items.h"

#include <cstring>
#include <optional>
#include <string>

#include "host/host.h"
#include "platform/standin/control.h"

namespace {

using hostsim::Host;
using hostsim::HostFolderItem;
using hostsim::HostObject;

constexpr char32_t kReplacement = 0xFFFD;

void AppendUTF16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

// UTF-8 as stored in the host's paths; a malformed sequence becomes U+FFFD.
std::u16string ToUTF16(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    size_t next = i + 1;
    for (int k = 0; k < extra && next < utf8.size() && (utf8[next] & 0xC0) == 0x80; ++k, ++next) {
      c = (c << 6) | (utf8[next] & 0x3F);
    }
    const bool whole = extra >= 0 && next == i + 1 + extra;
    const bool valid = whole && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) &&
                       (extra == 0 || c >= (extra == 1 ? 0x80u : extra == 2 ? 0x800u : 0x10000u));
    AppendUTF16(out, valid ? c : kReplacement);
    i = next;
  }
  return out;
}

void AppendUTF8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 from the plugin; an unpaired surrogate becomes U+FFFD.
std::string ToUTF8(const char16_t* units, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUTF8(out, c);
  }
  return out;
}

HostFolderItem* FindItem(Host& host, REALfolderItemStruct* item) {
  HostObject* found = host.objects().find(item);
  return found != nullptr && found->kind == HostObject::Kind::FolderItem
             ? static_cast<HostFolderItem*>(found)
             : nullptr;
}

// "/a/b" -> "/a" and "b"; "/b" -> "/" and "b".
std::string ParentPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void FillName(const std::string& utf8, HFSUniStr255* name) {
  std::memset(name, 0, sizeof *name);
  const std::u16string units = ToUTF16(utf8);
  size_t count = units.size();
  if (count > 255) {
    count = 255;
    if (units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF) --count;
  }
  name->length = static_cast<UInt16>(count);
  units.copy(reinterpret_cast<char16_t*>(name->unicode), count);
}

REALfolderItemStruct* NewItem(Host& host, const std::string& path) {
  return reinterpret_cast<REALfolderItemStruct*>(hostsim::AsHandle(host.makeFolderItem(path)));
}

}  // namespace

extern "C" {

unsigned char HostFSRefFromFolderItem(REALfolderItemStruct* item, FSRef* ref, HFSUniStr255* name) {
  Host* host = Host::current();
  if (host == nullptr) return 0;
  HostFolderItem* folder = FindItem(*host, item);
  bool ok = false;
  if (folder != nullptr && ref != nullptr) {
    if (name == nullptr) {
      ok = standin::fsRefForPath(folder->path, ref);
    } else if (standin::fsRefForPath(ParentPath(folder->path), ref)) {
      FillName(LastComponent(folder->path), name);
      ok = true;
    }
  }
  host->record("REALFSRefFromFolderItem",
               (folder != nullptr ? folder->path : std::string("(not a folder item)")) +
                   (name != nullptr ? " parent+name" : " item") + (ok ? " -> true" : " -> false"));
  return ok ? 1 : 0;
}

REALfolderItemStruct* HostFolderItemFromParentFSRef(const FSRef* parent, const HFSUniStr255* name) {
  Host* host = Host::current();
  if (host == nullptr) return nullptr;
  std::optional<std::string> directory = standin::pathForFSRef(parent);
  if (!directory || name == nullptr) {
    host->record("REALFolderItemFromParentFSRef", directory ? "(no name)" : "(invalid parent)");
    return nullptr;
  }
  const size_t count = name->length < 255 ? name->length : 255;
  std::string path = *directory;
  if (path.back() != '/') path += '/';
  path += ToUTF8(reinterpret_cast<const char16_t*>(name->unicode), count);
  host->record("REALFolderItemFromParentFSRef", path);
  return NewItem(*host, path);
}

REALfolderItemStruct* HostFolderItemFromFSSpec(const FSSpec* spec) {
  Host* host = Host::current();
  if (host == nullptr) return nullptr;
  std::optional<std::string> path = standin::pathForFSSpec(spec);
  host->record("FolderItemFromFSSpec", path ? *path : std::string("(unknown)"));
  return path ? NewItem(*host, *path) : nullptr;
}

}  // extern "C"
