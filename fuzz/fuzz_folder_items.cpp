// Folder items and paths with random names: NSStringRBFile and NewNSStringPath
// against the simulated host's folder items and the stand-in File Manager, in a
// temporary directory.
//
// Input: byte 0 chooses the shape of the path around the name, byte 1 whether the
// item is made to exist first, the rest is the name as UTF-16 code units (little
// endian), lone surrogates and all.
//
// Checked on every input, besides the sanitizers:
//  - a folder item that comes back is a live host folder item holding exactly the
//    caller's reference;
//  - a path that comes back converts to a folder item again, and that one gives the
//    same path (the conversion is stable after one round);
//  - a plain ASCII name in the temporary directory comes back as the same path;
//  - every stand-in object made on the way is gone once the pool is drained, and
//    no host reference is given back twice.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bridge/folder_item.h"
#include "bridge/host_entry.h"
#include "host/host.h"
#include "platform/control.h"

namespace {

hostsim::Host* gHost = nullptr;
std::string gDirectory;

void* Resolve(const char* name) { return gHost->resolve(name); }

[[noreturn]] void Fail(const char* what, const std::u16string& path) {
  std::fprintf(stderr, "folder items: %s\n  path units:", what);
  for (char16_t unit : path) std::fprintf(stderr, " %04X", static_cast<unsigned>(unit));
  std::fprintf(stderr, "\n");
  std::abort();
}

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string PathAround(uint8_t shape, const std::u16string& name) {
  const std::u16string dir = Ascii(gDirectory);
  switch (shape % 10) {
    case 0:
      return dir + u"/" + name;
    case 1:
      return dir + u"/missing-parent/" + name;
    case 2:
      return name;  // relative
    case 3:
      return dir + u"/" + name + u"/";
    case 4:
      return dir + u"//" + name;
    case 5:
      return u"/" + name;
    case 6:
      return dir + u"/./" + name;
    case 7:
      return dir + u"/../" + Ascii(std::filesystem::path(gDirectory).filename().string()) + u"/" +
             name;
    case 8: {
      std::u16string longName;
      while (longName.size() < 300 && !name.empty()) longName += name;
      return dir + u"/" + longName;
    }
    default:
      return dir + u"/" + name + u"/" + name;
  }
}

bool PlainAscii(const std::u16string& name) {
  if (name.empty() || name.size() > 255 || name == u"." || name == u"..") return false;
  for (char16_t unit : name) {
    if (unit < 0x20 || unit > 0x7E || unit == u'/') return false;
  }
  return true;
}

// A file with this name in the temporary directory, when the name is one the
// file system takes; its path, or "" when none was made.
std::string MakeFile(const std::u16string& name) {
  if (!PlainAscii(name)) return "";
  std::string path = gDirectory + "/" + std::string(name.begin(), name.end());
  int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  if (fd < 0) return "";
  close(fd);
  return path;
}

NSStringRef MakePath(const std::u16string& units) {
  CFStringRef string = CFStringCreateWithCharacters(kCFAllocatorDefault,
                                                    reinterpret_cast<const UniChar*>(units.data()),
                                                    static_cast<CFIndex>(units.size()));
  NSStringRef path = PlatformNSString(string);
  NSObject_autorelease(PlatformAsObject(path));
  return path;
}

// The item the path converts to, checked to hold just the caller's reference.
REALfolderItemStruct* ToItem(NSStringRef path, const std::u16string& input) {
  REALfolderItemStruct* item = NSStringRBFile(path);
  if (item == nullptr) return nullptr;
  hostsim::HostObject* object = gHost->objects().find(item);
  if (object == nullptr || object->kind != hostsim::HostObject::Kind::FolderItem) {
    Fail("NSStringRBFile answered something that is not a live folder item", input);
  }
  if (object->references != 1)
    Fail("a folder item from NSStringRBFile holds more than one reference", input);
  return item;
}

void CheckRoundTrip(const std::u16string& input, bool exact) {
  NSStringRef path = MakePath(input);
  REALfolderItemStruct* item = ToItem(path, input);
  if (item == nullptr) return;
  NSStringRef once = NewNSStringPath(item);
  gHost->objects().unlock(item);
  if (once == nullptr) {
    if (exact) Fail("a plain name in an existing directory gave no path back", input);
    return;
  }
  const std::u16string first = platform_control::stringUnits(once);
  if (exact && first != input) Fail("a plain name did not come back as the same path", input);

  REALfolderItemStruct* again = ToItem(once, input);
  if (again == nullptr) Fail("a path made from a folder item gives no folder item", first);
  NSStringRef twice = NewNSStringPath(again);
  gHost->objects().unlock(again);
  if (twice == nullptr || platform_control::stringUnits(twice) != first) {
    Fail("the path changed on the second round", first);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/fuzz-folder-items-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  gDirectory = std::filesystem::canonical(pattern).string();
  hostsim::HostOptions options;
  options.freshCopy = false;
  options.companion = hostsim::HostOptions::Companion::Off;
  gHost = new hostsim::Host(options);
  gResolver = Resolve;
  platform_control::setSystemLogEcho(false);
  platform_control::setMessageLogging(false);  // the class objects would log every message for ever
  std::atexit([] { std::filesystem::remove_all(gDirectory); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::u16string name;
  for (size_t i = 2; i + 1 < size; i += 2)
    name += static_cast<char16_t>(data[i] | (data[i + 1] << 8));

  platform_control::drainAutoreleasePool();
  const int32_t liveBefore = platform_control::liveObjectCount();
  const size_t overReleasesBefore = gHost->objects().overReleases();

  const uint8_t shape = data[0];
  const bool exists = (data[1] & 1) != 0;
  const std::string made = exists && shape % 10 == 0 ? MakeFile(name) : "";
  const std::u16string path = PathAround(shape, name);
  CheckRoundTrip(path, shape % 10 == 0 && PlainAscii(name));

  // The host's side: a folder item for a path built from the same units, which the
  // host stores as UTF-8 (a lone surrogate as U+FFFD).
  NSStringRef asString = MakePath(path);
  auto* item = reinterpret_cast<REALfolderItemStruct*>(
      hostsim::AsHandle(gHost->makeFolderItem(platform_control::stringValue(asString))));
  NewNSStringPath(item);
  gHost->objects().unlock(item);

  if (!made.empty()) unlink(made.c_str());
  platform_control::drainAutoreleasePool();
  gHost->clearEvents();
  if (platform_control::liveObjectCount() != liveBefore)
    Fail("stand-in objects were left alive", path);
  if (gHost->objects().overReleases() != overReleasesBefore)
    Fail("a host reference was given back twice", path);
  if (gHost->objects().liveCount() != 0) Fail("host objects were left alive", path);
  return 0;
}
