// Folder items, paths and the represented file of a window, over real temporary
// directories: the Core Foundation and File Manager stand-ins, the two conversions
// called directly, and the represented-file entries as the host reaches them
// through the loaded plugin.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/folder_item.h"
#include "bridge/host_entry.h"
#include "host/folder_items.h"
#include "host/host.h"
#include "platform/platform.h"
#include "platform/control.h"

namespace {

using hostsim::Host;
using hostsim::HostEvent;
using hostsim::HostFolderItem;
using hostsim::HostOptions;

// In UTF-8 kNFC is 9 bytes and kNFD is 10. In UTF-16 they are 8 and 9 units, which is where the
// name lengths 8 and 9 asserted further down come from.
const std::string kNFC = "caf\u00e9.txt";   // U+00E9, one code unit
const std::string kNFD = "cafe\u0301.txt";  // U+0065 U+0301, two code units
const std::string kSmiley = "\U0001F600";   // a surrogate pair in UTF-16

std::string Text(CFStringRef string) {
  return platform_control::stringValue(
      static_cast<NSStringRef>(const_cast<void*>(static_cast<const void*>(string))));
}

// Widens byte by byte and decodes nothing, so a character of several UTF-8 bytes would come out as
// several wrong units. It is applied to the temporary directory's path, which must therefore be
// ASCII.
std::u16string Ascii16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// A fresh directory under the system's temporary directory, by its canonical path.
class TempDir {
 public:
  // mkdtemp overwrites the six X characters in place, hence the writable, NUL-terminated copy. The
  // path is canonicalised because the tests compare it as text with paths read back from an FSRef,
  // and a symbolic link in the temporary path would make equal places differ. On failure path_
  // stays empty, which the fixture's SetUp checks.
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "folder-items-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) path_ = std::filesystem::canonical(name.data()).string();
  }
  // The overload taking an error_code keeps a failed removal from throwing out of a destructor.
  // The empty check covers a directory that was never made.
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  // Creates the file, or truncates one of that name, with one byte in it. The temporary stream
  // closes at the end of its statement, so the file is on disk before the path is returned. The
  // name's bytes are passed on as given, with no normalisation.
  std::string file(const std::string& name) const {
    std::ofstream(path_ + "/" + name) << "x";
    return path_ + "/" + name;
  }
  std::string directory(const std::string& name) const {
    std::filesystem::create_directory(path_ + "/" + name);
    return path_ + "/" + name;
  }

 private:
  std::string path_;
};

// Every case leaves the live stand-in object count where it found it, once the
// autorelease pool is drained.
class LiveObjectsBalanced : public ::testing::Test {
 protected:
  // The reset comes before the baseline is read, so objects and settings left by an earlier test
  // do not count against this one. Fixtures that extend this one make their Host after calling
  // this function, so what the Host leaves behind shows up in the balance.
  void SetUp() override {
    platform_control::reset();
    platform_control::setSystemLogEcho(false);
    ASSERT_FALSE(dir_.path().empty());
    baseline_ = platform_control::liveObjectCount();
  }
  // Windows go first and the pool is drained next, because autoreleased objects still count as
  // live until then. Comparing before either step would report objects that are merely waiting to
  // be freed.
  void TearDown() override {
    for (NSWindowRef window : windows_) platform_control::destroyWindow(window);
    windows_.clear();
    platform_control::drainAutoreleasePool();
    EXPECT_EQ(platform_control::liveObjectCount(), baseline_)
        << "stand-in objects leaked or over-released";
  }
  // The fixture owns the window and destroys it in TearDown, so a test must not destroy it itself.
  NSWindowRef makeWindow() {
    windows_.push_back(platform_control::makeWindow({}));
    return windows_.back();
  }

  TempDir dir_;
  std::vector<NSWindowRef> windows_;
  int32_t baseline_ = 0;
};

// A directory on another device than its parent is the root of a mounted volume. For "/" the
// parent path "/.." is "/" again, so the devices match and the answer is false. A path that cannot
// be examined also gives false, which lets callers probe for paths that may not exist.
bool IsMountPoint(const std::string& path) {
  struct stat self, parent;
  return stat(path.c_str(), &self) == 0 && stat((path + "/..").c_str(), &parent) == 0 &&
         S_ISDIR(self.st_mode) && self.st_dev != parent.st_dev;
}

// ======================= Core Foundation stand-in =======================

struct NormalizeCase {
  const char* label;
  // GoogleTest finds this function by argument-dependent lookup and prints the label in place of a
  // dump of the object's bytes. The parameter structs below do the same.
  friend void PrintTo(const NormalizeCase& c, std::ostream* os) { *os << c.label; }
  std::u16string input;
  std::u16string formD;
};

class NormalizeFormD : public LiveObjectsBalanced,
                       public ::testing::WithParamInterface<NormalizeCase> {};

// The test works on a mutable copy, with 0 as the maximum length meaning no limit, so that it can
// also show that the immutable source keeps its length. Both strings come from Create functions
// and need one release each.
TEST_P(NormalizeFormD, DecomposesInPlace) {
  const NormalizeCase& c = GetParam();
  CFStringRef source =
      CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(c.input.data()),
                                   static_cast<CFIndex>(c.input.size()));
  ASSERT_NE(source, nullptr);
  CFMutableStringRef copy = CFStringCreateMutableCopy(nullptr, 0, source);
  ASSERT_NE(copy, nullptr);
  CFStringNormalize(copy, kCFStringNormalizationFormD);

  // The buffer is sized from the copy after normalising, since decomposition can lengthen it:
  // "café" goes from 4 units to 5. Taking the length from the source would cut the result short.
  std::u16string out(static_cast<size_t>(CFStringGetLength(copy)), u'\0');
  CFStringGetCharacters(copy, CFRange{0, CFStringGetLength(copy)},
                        reinterpret_cast<UniChar*>(out.data()));
  EXPECT_EQ(out, c.formD);
  EXPECT_EQ(CFStringGetLength(source), static_cast<CFIndex>(c.input.size()))
      << "the source is untouched";
  CFRelease(copy);
  CFRelease(source);
}

// The reordering case rests on canonical combining classes: U+0316 has class 220 and U+0301 has
// 230, so the lower one moves in front. In the non-BMP case the surrogate pair has no
// decomposition and stays whole, while U+00C5 after it splits into A and U+030A. The lambda turns
// the label into the test's name, so labels may hold letters, digits and underscores but no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeFormD,
    ::testing::Values(NormalizeCase{"precomposed", u"caf\u00e9", u"cafe\u0301"},
                      NormalizeCase{"already_decomposed", u"e\u0301", u"e\u0301"},
                      NormalizeCase{"hangul_syllable", u"\uAC00", u"\u1100\u1161"},
                      NormalizeCase{"combining_marks_reordered", u"a\u0301\u0316",
                                    u"a\u0316\u0301"},
                      NormalizeCase{"non_bmp_kept", u"\U0001F600\u00c5", u"\U0001F600A\u030a"},
                      NormalizeCase{"empty", u"", u""}),
    [](const auto& info) { return std::string(info.param.label); });

// The live count follows objects, not references: the extra retain does not raise it, and it drops
// when the last reference goes. The balance check in TearDown therefore sees a missing release,
// however many references are left over.
TEST_F(LiveObjectsBalanced, CFObjectsCountAsLiveUntilReleased) {
  const UniChar units[] = {'a', 'b'};
  CFStringRef string = CFStringCreateWithCharacters(nullptr, units, 2);
  EXPECT_EQ(platform_control::liveObjectCount(), baseline_ + 1);
  CFRetain(string);
  CFRelease(string);
  EXPECT_EQ(platform_control::liveObjectCount(), baseline_ + 1) << "one reference is still held";
  CFRelease(string);
  EXPECT_EQ(platform_control::liveObjectCount(), baseline_);
}

struct URLPathCase {
  const char* label;
  friend void PrintTo(const URLPathCase& c, std::ostream* os) { *os << c.label; }
  std::string path;
  // An empty optional means that the URL has no parent and the call must answer null, which
  // differs from a parent whose path is "/".
  std::optional<std::string> parent;  // after deleting the last component
  std::string last;
};

class URLPathComponents : public LiveObjectsBalanced,
                          public ::testing::WithParamInterface<URLPathCase> {};

// The URL comes from an NSURL convenience constructor and is left to the autorelease pool. The
// parent, its path and the last component come from Copy functions and are released here.
TEST_P(URLPathComponents, DeletingAndCopyingLastComponent) {
  const URLPathCase& c = GetParam();
  NSURLRef url = NSURL_fileURLWithPath(platform_control::makeString(c.path));
  ASSERT_NE(url, nullptr);
  CFURLRef cfURL = PlatformCFURL(url);

  CFURLRef parent = CFURLCreateCopyDeletingLastPathComponent(nullptr, cfURL);
  // Compares presence with presence, so it fails both when a parent is missing and when the root
  // unexpectedly gets one. After it, dereferencing c.parent inside the branch is sound.
  ASSERT_EQ(parent != nullptr, c.parent.has_value());
  if (parent != nullptr) {
    CFStringRef parentPath = CFURLCopyFileSystemPath(parent, kCFURLPOSIXPathStyle);
    EXPECT_EQ(Text(parentPath), *c.parent);
    CFRelease(parentPath);
    CFRelease(parent);
  }
  CFStringRef last = CFURLCopyLastPathComponent(cfURL);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(Text(last), c.last);
  CFRelease(last);
}

// A trailing slash does not count as an empty component: "/a/b/" gives the parent "/a" and the
// last component "b", just as "/a/b" does. The root is its own last component and has no parent.
INSTANTIATE_TEST_SUITE_P(Cases, URLPathComponents,
                         ::testing::Values(URLPathCase{"nested", "/a/b", "/a", "b"},
                                           URLPathCase{"top_level", "/a", "/", "a"},
                                           URLPathCase{"trailing_slash", "/a/b/", "/a", "b"},
                                           URLPathCase{"root", "/", std::nullopt, "/"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The name is 7 UTF-16 units: four letters, U+0301 and a surrogate pair. In the path it must
// become 10 UTF-8 bytes, 4 + 2 + 4, with the pair joined into one four-byte character and the
// accent still separate. The false argument says that the component is not a directory, so no
// trailing slash is expected.
TEST_F(LiveObjectsBalanced, AppendingComponentKeepsUTF16NameAsUTF8Path) {
  FSRef ref;
  ASSERT_TRUE(platform_control::fsRefForPath(dir_.path(), &ref));
  CFURLRef base = CFURLCreateFromFSRef(nullptr, &ref);
  ASSERT_NE(base, nullptr);
  const std::u16string name = u"cafe\u0301" + std::u16string(u"\U0001F600");
  CFStringRef leaf = CFStringCreateWithCharacters(
      nullptr, reinterpret_cast<const UniChar*>(name.data()), static_cast<CFIndex>(name.size()));
  CFURLRef appended = CFURLCreateCopyAppendingPathComponent(nullptr, base, leaf, false);
  CFStringRef path = CFURLCopyFileSystemPath(appended, kCFURLPOSIXPathStyle);
  EXPECT_EQ(Text(path), dir_.path() + "/cafe\u0301" + kSmiley);
  // The casts give the elements one common type, which the braced list needs for its own type to
  // be deduced.
  for (CFTypeRef object : {static_cast<CFTypeRef>(path), static_cast<CFTypeRef>(appended),
                           static_cast<CFTypeRef>(leaf), static_cast<CFTypeRef>(base)}) {
    CFRelease(object);
  }
}

// ======================= File Manager stand-in =======================

TEST_F(LiveObjectsBalanced, FSRefDesignatesTheCanonicalObject) {
  // The subdirectory has to exist for "sub/.." to resolve. The reference then leads back to the
  // plain path, so an FSRef stands for the object and not for the spelling that led to it.
  const std::string file = dir_.file("plain.txt");
  dir_.directory("sub");
  FSRef ref;
  ASSERT_TRUE(platform_control::fsRefForPath(dir_.path() + "/sub/.././plain.txt", &ref));
  EXPECT_EQ(platform_control::pathForFSRef(&ref), file);

  NSURLRef url = NSURL_fileURLWithPath(platform_control::makeString(file));
  FSRef fromURL;
  ASSERT_TRUE(CFURLGetFSRef(PlatformCFURL(url), &fromURL));
  // References to one object are byte-identical whether made from a path or from a URL. This
  // comparison covers the whole record, so any unused bytes in it must be filled in the same way
  // on both roads.
  EXPECT_EQ(std::memcmp(&ref, &fromURL, sizeof ref), 0);

  CFURLRef back = CFURLCreateFromFSRef(nullptr, &ref);
  ASSERT_NE(back, nullptr);
  CFStringRef path = CFURLCopyFileSystemPath(back, kCFURLPOSIXPathStyle);
  EXPECT_EQ(Text(path), file);
  CFRelease(path);
  CFRelease(back);

  // A file URL can name something that does not exist, but an FSRef cannot. This is why the
  // conversions below need a second road, by the parent's reference and a name, for missing files.
  NSURLRef missing = NSURL_fileURLWithPath(platform_control::makeString(dir_.path() + "/none"));
  EXPECT_FALSE(CFURLGetFSRef(PlatformCFURL(missing), &fromURL));
}

TEST_F(LiveObjectsBalanced, InvalidReferencesAreRefused) {
  // A zeroed reference designates nothing and gives nsvErr, while one whose object has gone gives
  // fnfErr. The zeroed form also serves below as the answer for "no parent".
  FSRef zero{};
  EXPECT_EQ(FSGetCatalogInfo(&zero, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr), nsvErr);
  EXPECT_EQ(CFURLCreateFromFSRef(nullptr, &zero), nullptr);
  EXPECT_EQ(platform_control::pathForFSRef(&zero), std::nullopt);

  // Deleted, and replaced by another file under the same name.
  const std::string gone = dir_.file("gone.txt");
  const std::string replaced = dir_.file("replaced.txt");
  FSRef goneRef, replacedRef;
  ASSERT_TRUE(platform_control::fsRefForPath(gone, &goneRef));
  ASSERT_TRUE(platform_control::fsRefForPath(replaced, &replacedRef));
  std::filesystem::remove(gone);
  // The replacement is created while the old file still exists, so the two cannot share an inode
  // number; deleting first could let the number be reused. The rename then puts a different object
  // under the old name, and the old reference must not follow the name to it.
  std::filesystem::rename(dir_.file("other.txt"), replaced);
  for (const FSRef* ref : {&goneRef, &replacedRef}) {
    EXPECT_EQ(FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr), fnfErr);
    EXPECT_EQ(CFURLCreateFromFSRef(nullptr, ref), nullptr);
  }
}

TEST_F(LiveObjectsBalanced, CatalogInfoOfAFile) {
  const std::string file = dir_.file(kNFC);
  struct stat info;
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  FSRef ref, parent;
  ASSERT_TRUE(platform_control::fsRefForPath(file, &ref));
  FSCatalogInfo catalog{};
  HFSUniStr255 name;
  // The fill pattern makes the zero tail checked below meaningful: unused units read as zero only
  // if the call wrote them.
  std::memset(&name, 0xAB, sizeof name);
  FSSpec spec;
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &catalog, &name, &spec, &parent), noErr);

  EXPECT_NE(catalog.nodeID, static_cast<UInt32>(fsRtDirID));
  // The node id is the inode number cut to 32 bits, except where that value would be 2 or less,
  // since 2 marks a volume's root. For such an inode the test asks only that the id is not the
  // root's.
  if (static_cast<UInt32>(info.st_ino) > 2) {
    EXPECT_EQ(catalog.nodeID, static_cast<UInt32>(info.st_ino));
  }
  // The name as stored, precomposed: not normalised.
  ASSERT_EQ(name.length, 8);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name.unicode), name.length),
            u"caf\u00e9.txt");
  for (int i = name.length; i < 255; ++i) ASSERT_EQ(name.unicode[i], 0) << "unit " << i;
  EXPECT_EQ(platform_control::pathForFSRef(&parent), dir_.path());
  EXPECT_EQ(platform_control::pathForFSSpec(&spec), file);
  // The FSSpec holds a Pascal string, with the length in byte 0 and the text from byte 1. Here the
  // length counts UTF-8 bytes, so it is 9 where the Unicode name has 8 units.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]), kNFC);
}

// The FSSpec's Pascal name holds at most 63 bytes: a longer name keeps its first
// 63, cut back to the start of a character that would be split. Nothing is written
// past the 70-byte record.
struct SpecNameCase {
  const char* label;
  friend void PrintTo(const SpecNameCase& c, std::ostream* os) { *os << c.label; }
  std::string name;
  std::string kept;
};

class SpecName : public LiveObjectsBalanced, public ::testing::WithParamInterface<SpecNameCase> {};

// The whole record is filled with the guard byte before the call, so each byte checked afterwards
// shows whether the call wrote it. The length byte, the kept text, the zero padding and the guard
// are checked in turn.
TEST_P(SpecName, KeepsAtMost63BytesOfWholeCharacters) {
  const SpecNameCase& c = GetParam();
  FSRef ref;
  ASSERT_TRUE(platform_control::fsRefForPath(dir_.file(c.name), &ref));
  constexpr unsigned char kGuard = 0xA5;
  // The guard bytes follow the FSSpec directly, and the static_assert below proves that no padding
  // lies between them. Otherwise a small overrun could land in the padding unseen.
  struct {
    FSSpec spec;
    unsigned char after[8];
  } record;
  static_assert(offsetof(decltype(record), after) == sizeof(FSSpec));
  std::memset(&record, kGuard, sizeof record);
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &record.spec, nullptr), noErr);
  EXPECT_EQ(record.spec.name[0], c.kept.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.spec.name + 1), c.kept.size()),
            c.kept);
  for (size_t i = 1 + c.kept.size(); i < sizeof record.spec.name; ++i)
    EXPECT_EQ(record.spec.name[i], 0) << "name byte " << i;
  for (unsigned char byte : record.after) EXPECT_EQ(byte, kGuard) << "written past the record";
}

const std::string kE = "\u00e9";         // two bytes
const std::string kEuro = "\u20ac";      // three bytes
const std::string kFace = "\U0001F600";  // four bytes

// The limit counts bytes, and a character that does not fit goes completely. With 61 letters a
// two-byte character ends at byte 63 and stays; with 62 it would end at 64, so 62 bytes remain.
// Three bytes after 61 letters and four after 60 also end at 64, leaving 61 and 60.
INSTANTIATE_TEST_SUITE_P(
    FSSpec, SpecName,
    ::testing::Values(
        SpecNameCase{"ascii_63", std::string(63, 'a'), std::string(63, 'a')},
        SpecNameCase{"ascii_64", std::string(64, 'b'), std::string(63, 'b')},
        SpecNameCase{"ascii_70", std::string(70, 'c'), std::string(63, 'c')},
        SpecNameCase{"two_bytes_ending_at_63", std::string(61, 'a') + kE,
                     std::string(61, 'a') + kE},
        SpecNameCase{"two_bytes_across_63", std::string(62, 'a') + kE + "z", std::string(62, 'a')},
        SpecNameCase{"three_bytes_across_63", std::string(61, 'a') + kEuro, std::string(61, 'a')},
        SpecNameCase{"four_bytes_across_63", std::string(60, 'a') + kFace + "z",
                     std::string(60, 'a')}),
    [](const auto& info) { return std::string(info.param.label); });

// The parent is answered as a zeroed reference together with noErr, so a caller has to inspect the
// reference and cannot rely on the error code. The FSSpec is still usable and leads back to "/",
// which gives the conversion below its road for roots.
TEST_F(LiveObjectsBalanced, TheRootOfTheStartupVolume) {
  FSRef root, parent;
  ASSERT_TRUE(platform_control::fsRefForPath("/", &root));
  FSCatalogInfo catalog{};
  FSSpec spec;
  ASSERT_EQ(FSGetCatalogInfo(&root, kFSCatInfoNodeID, &catalog, nullptr, &spec, &parent), noErr);
  EXPECT_EQ(catalog.nodeID, static_cast<UInt32>(fsRtDirID));
  const FSRef zero{};
  EXPECT_EQ(std::memcmp(&parent, &zero, sizeof zero), 0) << "a volume's root has no parent";
  EXPECT_EQ(platform_control::pathForFSSpec(&spec), "/");
}

TEST_F(LiveObjectsBalanced, ARootAnswersItselfAsParentWhenMadeToUntilReset) {
  FSRef root, parent;
  ASSERT_TRUE(platform_control::fsRefForPath("/", &root));
  FSCatalogInfo catalog{};
  platform_control::setVolumeRootsAnswerAParent(true);
  ASSERT_EQ(FSGetCatalogInfo(&root, kFSCatInfoNodeID, &catalog, nullptr, nullptr, &parent), noErr);
  EXPECT_EQ(catalog.nodeID, static_cast<UInt32>(fsRtDirID));
  EXPECT_EQ(platform_control::pathForFSRef(&parent), "/");
  platform_control::reset();
  ASSERT_EQ(FSGetCatalogInfo(&root, kFSCatInfoNodeID, &catalog, nullptr, nullptr, &parent), noErr);
  const FSRef zero{};
  EXPECT_EQ(std::memcmp(&parent, &zero, sizeof zero), 0);
}

TEST_F(LiveObjectsBalanced, AMountPointIsTheRootOfItsVolume) {
  const std::string mount = IsMountPoint("/proc") ? "/proc" : IsMountPoint("/dev") ? "/dev" : "";
  if (mount.empty()) GTEST_SKIP() << "no mount point found";
  FSRef ref;
  ASSERT_TRUE(platform_control::fsRefForPath(mount, &ref));
  FSCatalogInfo catalog{};
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &catalog, nullptr, nullptr, nullptr), noErr);
  EXPECT_EQ(catalog.nodeID, static_cast<UInt32>(fsRtDirID));

  FSRef inside;
  ASSERT_TRUE(platform_control::fsRefForPath(dir_.path(), &inside));
  ASSERT_EQ(FSGetCatalogInfo(&inside, kFSCatInfoNodeID, &catalog, nullptr, nullptr, nullptr),
            noErr);
  EXPECT_NE(catalog.nodeID, static_cast<UInt32>(fsRtDirID)) << "an ordinary directory";
}

// ======================= The conversions, called directly =======================

// The host's entry points as this process's entry-point cache binds them; the name
// record the system hands over is kept for inspection, and the host's answer to a
// name record can be given a length beyond its room. The host can be made to
// answer an item's own FSRef that gives no URL, and its code to raise where it
// makes a folder item from a parent and a name.
HFSUniStr255 gLastRecord;
// These are globals because the entry points are plain function pointers with no room for a
// context. Conversions::SetUp resets the switches before each test but not gLastRecord, so a test
// must check gRecordSeen before reading the record.
bool gRecordSeen = false;
std::optional<UInt16> gForcedNameLength;
bool gItemRefGivesNoURL = false;
bool gParentFSRefRaises = false;
const char kRaisedByTheHost[] = "raised by the host";

// What the host raises; its description is gone before the raise, which runs no
// destructor.
NSExceptionRef HostsException() {
  platform_control::RaiseSpec spec;
  spec.reason = kRaisedByTheHost;
  return platform_control::makeException(spec);
}

// The record is copied before the raise, so a test can still prove that this road was reached.
// When it raises, the host's own function is not called and logs no event.
REALfolderItemStruct* SnoopParentFSRef(const FSRef* parent, const HFSUniStr255* name) {
  gRecordSeen = name != nullptr;
  if (name != nullptr) std::memcpy(&gLastRecord, name, sizeof gLastRecord);
  if (gParentFSRefRaises) PlatformExceptionThrow(PlatformAsObject(HostsException()));
  return HostFolderItemFromParentFSRef(parent, name);
}

// The name argument tells the two questions apart: null asks for the item's own reference, a
// record asks for the parent's reference and the name. Answers are altered only after the host has
// succeeded. Forcing the length leaves the units as they were, and a zeroed reference is one from
// which CFURLCreateFromFSRef makes no URL.
unsigned char ForcingFSRefFromFolderItem(REALfolderItemStruct* item, FSRef* ref,
                                         HFSUniStr255* name) {
  unsigned char ok = HostFSRefFromFolderItem(item, ref, name);
  if (ok && name != nullptr && gForcedNameLength) name->length = *gForcedNameLength;
  if (ok && name == nullptr && gItemRefGivesNoURL) std::memset(ref, 0, sizeof *ref);
  return ok;
}

// The host is asked first, so a name it does not provide stays unresolved and is not covered up by
// a wrapper. Two entries are then replaced by the wrappers above, which forward to the host's
// functions, so calls are still logged there.
void* InProcessResolver(const char* name) {
  Host* host = Host::current();
  void* address = host != nullptr ? host->resolve(name) : nullptr;
  if (address == nullptr) return nullptr;
  if (std::strcmp(name, "REALFolderItemFromParentFSRef") == 0)
    return reinterpret_cast<void*>(SnoopParentFSRef);
  if (std::strcmp(name, "REALFSRefFromFolderItem") == 0)
    return reinterpret_cast<void*>(ForcingFSRefFromFolderItem);
  return address;
}

class Conversions : public LiveObjectsBalanced {
 protected:
  // The base SetUp takes the baseline before the Host exists. Setting gResolver makes the
  // conversions, which are linked into this test program, find their host entry points through the
  // wrappers.
  void SetUp() override {
    LiveObjectsBalanced::SetUp();
    host_ = std::make_unique<Host>();
    gResolver = InProcessResolver;
    gRecordSeen = false;
    gForcedNameLength.reset();
    gItemRefGivesNoURL = false;
    gParentFSRefRaises = false;
  }
  // The Host goes before the base class compares the object count, so anything it still holds is
  // given up by then.
  void TearDown() override {
    host_.reset();
    LiveObjectsBalanced::TearDown();
  }
  // The item is only a path held by the host; nothing has to exist there. Tests use this to make
  // items for missing files and for names too long for a disk.
  REALfolderItemStruct* item(const std::string& path) {
    return reinterpret_cast<REALfolderItemStruct*>(hostsim::AsHandle(host_->makeFolderItem(path)));
  }
  // A handle the host does not know gives an empty optional, so a wrong result shows up as a
  // failed comparison and not as a crash.
  std::optional<std::string> pathOf(REALfolderItemStruct* item) {
    auto* found = static_cast<HostFolderItem*>(host_->objects().find(item));
    return found != nullptr ? std::optional<std::string>(found->path) : std::nullopt;
  }
  // Adds the comparison's result, 0 or 1, for each event. Events of other types do not count even
  // if they carry the same name.
  int calls(const std::string& entry) const {
    int count = 0;
    for (const HostEvent& event : host_->events())
      count += event.type == HostEvent::Type::Call && event.name == entry;
    return count;
  }
  // Parameters are built before any fixture has a directory, so they carry a marker that is filled
  // in here. The first "{dir}" is replaced, 5 being the marker's length; a second one would stay
  // as it is.
  std::string expand(const std::string& pattern) const {
    std::string out = pattern;
    if (size_t at = out.find("{dir}"); at != std::string::npos) out.replace(at, 5, dir_.path());
    return out;
  }

  std::unique_ptr<Host> host_;
};

struct ItemToPathCase {
  const char* label;
  friend void PrintTo(const ItemToPathCase& c, std::ostream* os) { *os << c.label; }
  std::string item;                     // "{dir}" stands for the temporary directory
  std::optional<std::string> expected;  // UTF-8; nullopt: nil
  // One call means that the item's own reference was enough; two mean that the conversion went on
  // to ask for the parent's reference and the name.
  int fsRefCalls;                       // "REALFSRefFromFolderItem" calls made
};

class FolderItemToPath : public Conversions,
                         public ::testing::WithParamInterface<ItemToPathCase> {};

TEST_P(FolderItemToPath, GivesThePOSIXPath) {
  const ItemToPathCase& c = GetParam();
  dir_.file("plain.txt");
  NSStringRef path = NewNSStringPath(item(expand(c.item)));
  if (c.expected) {
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(platform_control::stringValue(path), expand(*c.expected));
  } else {
    EXPECT_EQ(path, nullptr);
  }
  EXPECT_EQ(calls("REALFSRefFromFolderItem"), c.fsRefCalls);
}

// For a missing "{dir}/" + kNFC the first question fails because there is no object to refer to.
// The second gives the directory and the name, and the name is decomposed before it is appended,
// so the result ends in kNFD. With a missing parent both questions fail and the result is nil. An
// item path ending in a slash gives an empty name on the second question, which must also end in
// nil and not in the directory's path.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderItemToPath,
    ::testing::Values(
        ItemToPathCase{"existing_file_first_try", "{dir}/plain.txt", "{dir}/plain.txt", 1},
        ItemToPathCase{"existing_directory", "{dir}", "{dir}", 1},
        ItemToPathCase{"root", "/", "/", 1},
        ItemToPathCase{"missing_file_name_decomposed", "{dir}/" + kNFC, "{dir}/" + kNFD, 2},
        ItemToPathCase{"empty_name_from_host", "{dir}/plain.txt/", std::nullopt, 2},
        ItemToPathCase{"missing_parent", "{dir}/none/file.txt", std::nullopt, 2}),
    [](const auto& info) { return std::string(info.param.label); });

// The host answers true for the item's own FSRef, but that reference gives no URL:
// the path comes from the parent's FSRef and the name.
TEST_F(Conversions, AnItemRefThatGivesNoURLFallsBackToParentAndName) {
  gItemRefGivesNoURL = true;
  const std::string file = dir_.file("plain.txt");
  NSStringRef path = NewNSStringPath(item(file));
  ASSERT_NE(path, nullptr) << "no fallback to the parent and the name";
  EXPECT_EQ(platform_control::stringValue(path), file);
  EXPECT_EQ(calls("REALFSRefFromFolderItem"), 2);
}

// The call count of 0 shows that the null check comes before the first host call.
TEST_F(Conversions, NullItemGivesNilWithoutAskingTheHost) {
  EXPECT_EQ(NewNSStringPath(nullptr), nullptr);
  EXPECT_EQ(calls("REALFSRefFromFolderItem"), 0);
}

// Compares code units, so the decomposition is seen directly: the one unit U+00E9 becomes e and
// U+0301, and the path is the directory's length plus three with the slash.
TEST_F(Conversions, DecomposedNameIsTwoCodeUnitsLonger) {
  NSStringRef path = NewNSStringPath(item(dir_.path() + "/\u00e9"));
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(platform_control::stringUnits(path), Ascii16(dir_.path()) + u"/e\u0301");
}

// No such file is created, so the conversion needs the name record. The record has room for 255
// units and this name fills it, so a length of 300 held to 255 gives the exact name; reading 300
// would take in 45 units from beyond the array.
TEST_F(Conversions, NameLengthBeyondTheRecordIsNotReadPastIt) {
  gForcedNameLength = 300;
  NSStringRef path = NewNSStringPath(item(dir_.path() + "/" + std::string(255, 'a')));
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(platform_control::stringValue(path), dir_.path() + "/" + std::string(255, 'a'));
}

struct PathToItemCase {
  const char* label;
  friend void PrintTo(const PathToItemCase& c, std::ostream* os) { *os << c.label; }
  std::string path;                     // "{dir}" stands for the temporary directory
  std::optional<std::string> expected;  // the folder item's path; nullopt: null
  // The test checks both makers against this field, so a case also fails if the other entry point
  // is called as well.
  const char* route;                    // the host entry point that made the item, or ""
};

class PathToFolderItem : public Conversions,
                         public ::testing::WithParamInterface<PathToItemCase> {};

TEST_P(PathToFolderItem, GivesTheHostsFolderItem) {
  const PathToItemCase& c = GetParam();
  dir_.file("plain.txt");
  dir_.file(kNFC);
  dir_.directory("sub");
  REALfolderItemStruct* result = NSStringRBFile(platform_control::makeString(expand(c.path)));
  if (c.expected) {
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(pathOf(result), expand(*c.expected));
  } else {
    EXPECT_EQ(result, nullptr);
  }
  const std::string route = c.route;
  EXPECT_EQ(calls("REALFolderItemFromParentFSRef"),
            route == "REALFolderItemFromParentFSRef" ? 1 : 0);
  EXPECT_EQ(calls("FolderItemFromFSSpec"), route == "FolderItemFromFSSpec" ? 1 : 0);
}

// An existing file keeps its stored, precomposed name, while a missing one is decomposed. Long
// missing names are cut at 255 UTF-16 units. After 254 letters a surrogate pair would take units
// 255 and 256, so it is dropped whole and 254 remain; after 253 letters it ends exactly at 255 and
// stays, and only the "b" is lost. The root has no parent to be named under, so it goes by FSSpec.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathToFolderItem,
    ::testing::Values(
        PathToItemCase{"existing_file", "{dir}/plain.txt", "{dir}/plain.txt",
                       "REALFolderItemFromParentFSRef"},
        PathToItemCase{"existing_name_kept_as_stored", "{dir}/" + kNFC, "{dir}/" + kNFC,
                       "REALFolderItemFromParentFSRef"},
        PathToItemCase{"existing_directory_trailing_slash", "{dir}/sub/", "{dir}/sub",
                       "REALFolderItemFromParentFSRef"},
        PathToItemCase{"root", "/", "/", "FolderItemFromFSSpec"},
        PathToItemCase{"missing_name_decomposed", "{dir}/new" + kNFC, "{dir}/new" + kNFD,
                       "REALFolderItemFromParentFSRef"},
        PathToItemCase{"missing_long_name_cut_at_255", "{dir}/" + std::string(300, 'a'),
                       "{dir}/" + std::string(255, 'a'), "REALFolderItemFromParentFSRef"},
        PathToItemCase{"missing_long_name_pair_at_cut_dropped",
                       "{dir}/" + std::string(254, 'a') + kSmiley + "b",
                       "{dir}/" + std::string(254, 'a'), "REALFolderItemFromParentFSRef"},
        PathToItemCase{"missing_long_name_pair_before_cut_kept",
                       "{dir}/" + std::string(253, 'a') + kSmiley + "b",
                       "{dir}/" + std::string(253, 'a') + kSmiley, "REALFolderItemFromParentFSRef"},
        PathToItemCase{"missing_parent", "{dir}/none/file.txt", std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// The event log must be completely empty, which is stricter than counting calls to the two entry
// points that make items.
TEST_F(Conversions, NilPathGivesNull) {
  EXPECT_EQ(NSStringRBFile(nullptr), nullptr);
  EXPECT_TRUE(host_->events().empty());
}

// Like "/", the root of a mounted volume has no parent reference, so a parent and a name cannot
// describe it and the FSSpec has to.
TEST_F(Conversions, AMountPointGoesByFSSpec) {
  const std::string mount = IsMountPoint("/proc") ? "/proc" : IsMountPoint("/dev") ? "/dev" : "";
  if (mount.empty()) GTEST_SKIP() << "no mount point found";
  REALfolderItemStruct* result = NSStringRBFile(platform_control::makeString(mount));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(pathOf(result), mount);
  EXPECT_EQ(calls("FolderItemFromFSSpec"), 1);
}

// A File Manager that answers a valid parent for a volume's root (node id 2):
// the conversion clears that parent itself, so the root still goes by FSSpec.
TEST_F(Conversions, ARootWhoseParentTheFileManagerAnswersStillGoesByFSSpec) {
  platform_control::setVolumeRootsAnswerAParent(true);
  FSRef root, parent;
  ASSERT_TRUE(platform_control::fsRefForPath("/", &root));
  // Confirms the arrangement first: without a valid parent here the test would pass for the same
  // reason as the plain root case and show nothing about the clearing.
  ASSERT_EQ(FSGetCatalogInfo(&root, kFSCatInfoNone, nullptr, nullptr, nullptr, &parent), noErr);
  ASSERT_EQ(platform_control::pathForFSRef(&parent), "/") << "the File Manager answers no parent";
  REALfolderItemStruct* result = NSStringRBFile(platform_control::makeString("/"));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(pathOf(result), "/");
  EXPECT_EQ(calls("FolderItemFromFSSpec"), 1);
  EXPECT_EQ(calls("REALFolderItemFromParentFSRef"), 0);
}

// Host code may raise as AppKit may: a raise out of the host's entry point on the
// missing-file road leaves none of the conversion's objects alive (no holder of
// the parent URL or of the name is alive across that call).
TEST_F(Conversions, AHostRaiseWhereTheMissingItemIsMadeLeavesNothingAlive) {
  gParentFSRefRaises = true;
  NSStringRef path = platform_control::makeString(dir_.path() + "/new" + kNFC);
  NSObjectRef raised = nullptr;
  // The lambda captures nothing so that it can convert to a plain function pointer; the path
  // travels through the context argument instead. The raise runs no destructors, so an object
  // owned by a local holder at that moment would stay alive for good.
  const PlatformBOOL caught = PlatformExceptionTry(
      [](void* context) { NSStringRBFile(*static_cast<NSStringRef*>(context)); }, &path, &raised);
  ASSERT_TRUE(caught);
  EXPECT_EQ(platform_control::exceptionReason(raised), kRaisedByTheHost);
  ASSERT_TRUE(gRecordSeen) << "the missing-file road was not taken";
  // Draining frees the path string and what else was autoreleased, so that whatever is still above
  // the baseline was owned by the conversion. The reason is read before this, while the exception
  // is sure to be alive.
  platform_control::drainAutoreleasePool();
  EXPECT_EQ(platform_control::liveObjectCount(), baseline_)
      << "objects of the conversion left alive by the raise";
}

TEST_F(Conversions, NameRecordOfAMissingItemCarriesNothingBeyondTheName) {
  ASSERT_NE(NSStringRBFile(platform_control::makeString(dir_.path() + "/" + kNFC)), nullptr);
  ASSERT_TRUE(gRecordSeen);
  // The missing name is decomposed, so it has 9 units where kNFC has 8. The zero tail matters
  // because the host receives the whole fixed-size record, and leftover stack contents would
  // travel with it.
  ASSERT_EQ(gLastRecord.length, 9);  // "cafe" U+0301 ".txt"
  for (int i = gLastRecord.length; i < 255; ++i)
    ASSERT_EQ(gLastRecord.unicode[i], 0) << "unit " << i;
}

// ======================= The host's own folder-item entry points =======================

// The host makes a folder item from a parent reference and a name only when the
// reference designates a directory and the name record is there; else it answers
// null, makes nothing and records why.
struct ParentAndNameCase {
  const char* label;
  friend void PrintTo(const ParentAndNameCase& c, std::ostream* os) { *os << c.label; }
  bool validParent;
  bool withName;
  std::string recorded;                 // "{dir}" stands for the temporary directory
  std::optional<std::string> madeItem;  // the folder item's path; nullopt: null
};

class HostItemFromParentAndName : public Conversions,
                                  public ::testing::WithParamInterface<ParentAndNameCase> {};

// Calls the host's function directly, without the wrapper, to pin down the behaviour the
// conversions rely on. An invalid parent is simply the zeroed FSRef left untouched.
TEST_P(HostItemFromParentAndName, RefusesAnInvalidParentOrAMissingName) {
  const ParentAndNameCase& c = GetParam();
  FSRef parent{};
  if (c.validParent) {
    ASSERT_TRUE(platform_control::fsRefForPath(dir_.path(), &parent));
  }
  HFSUniStr255 name{};
  name.length = 1;
  name.unicode[0] = u'a';
  const size_t before = host_->objects().liveCount();
  REALfolderItemStruct* made = HostFolderItemFromParentFSRef(&parent, c.withName ? &name : nullptr);
  if (c.madeItem) {
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(pathOf(made), expand(*c.madeItem));
    // The item is handed over locked, and the caller has to unlock it. After that the live count
    // returns to its earlier value, the same as in the refused cases, where nothing was made.
    host_->objects().unlock(made);
  } else {
    EXPECT_EQ(made, nullptr);
  }
  EXPECT_EQ(host_->objects().liveCount(), before);
  // One event is logged for a refusal as well as for a success, and its detail tells them apart.
  ASSERT_EQ(host_->events().size(), 1u);
  EXPECT_EQ(host_->events()[0].name, "REALFolderItemFromParentFSRef");
  EXPECT_EQ(host_->events()[0].detail, expand(c.recorded));
}

// When both are wrong the recorded reason is the parent, which shows that the parent is checked
// before the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostItemFromParentAndName,
    ::testing::Values(ParentAndNameCase{"valid", true, true, "{dir}/a", "{dir}/a"},
                      ParentAndNameCase{"invalid_parent", false, true, "(invalid parent)",
                                        std::nullopt},
                      ParentAndNameCase{"no_name", true, false, "(no name)", std::nullopt},
                      ParentAndNameCase{"neither", false, false, "(invalid parent)", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

// The name record the host answers with the parent's FSRef holds the item's name
// cut to 255 code units, never inside a surrogate pair; the rest of it is zero.
struct HostNameCase {
  const char* label;
  friend void PrintTo(const HostNameCase& c, std::ostream* os) { *os << c.label; }
  std::string name;  // UTF-8
  std::u16string kept;
};

class HostNameRecord : public Conversions, public ::testing::WithParamInterface<HostNameCase> {};

// Passing a record asks for the parent's reference, so the directory is expected and not the item.
// The record starts out filled with a pattern, so the zeros after the name must come from the
// host.
TEST_P(HostNameRecord, CutsAt255UnitsKeepingSurrogatePairsWhole) {
  const HostNameCase& c = GetParam();
  FSRef parent;
  HFSUniStr255 record;
  std::memset(&record, 0xAB, sizeof record);
  ASSERT_EQ(HostFSRefFromFolderItem(item(dir_.path() + "/" + c.name), &parent, &record), 1);
  EXPECT_EQ(platform_control::pathForFSRef(&parent), dir_.path());
  ASSERT_LE(record.length, 255);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(record.unicode), record.length),
            c.kept);
  for (int i = record.length; i < 255; ++i) ASSERT_EQ(record.unicode[i], 0) << "unit " << i;
}

// The emoji takes two units: after 254 letters its second half would be unit 256, so the name ends
// at 254, and after 253 it ends exactly at 255 and is kept. "short" has 3 units, one letter and a
// pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostNameRecord,
    ::testing::Values(HostNameCase{"short", "a" + kSmiley, u"a\U0001F600"},
                      HostNameCase{"ascii_255", std::string(255, 'a'), std::u16string(255, u'a')},
                      HostNameCase{"ascii_300", std::string(300, 'b'), std::u16string(255, u'b')},
                      HostNameCase{"pair_across_the_cut", std::string(254, 'c') + kSmiley + "z",
                                   std::u16string(254, u'c')},
                      HostNameCase{"pair_ending_at_the_cut", std::string(253, 'd') + kSmiley + "z",
                                   std::u16string(253, u'd') + u"\U0001F600"}),
    [](const auto& info) { return std::string(info.param.label); });

// ======================= Through the plugin, as the host reaches it =======================

typedef REALfolderItemStruct* (*Getter)(REALwindowStruct*);
// The loader turns the plugin's registered pointers into these types with reinterpret_cast, so the
// compiler cannot check them. They must be kept in step with the plugin's functions by hand.
typedef void (*Setter)(REALwindowStruct*, REALfolderItemStruct*);
typedef void (*Remove)(REALwindowStruct*);
typedef void (*SetTypeCreator)(REALwindowStruct*, REALstringStruct*, REALstringStruct*);

// Reaches the setter, getter and other methods through the pointers the plugin registers. A test
// must call load() first, because until then the pointers, the Host and the window are null.
class RepresentedFile : public LiveObjectsBalanced {
 protected:
  void SetUp() override { LiveObjectsBalanced::SetUp(); }
  void TearDown() override {
    host_.reset();
    LiveObjectsBalanced::TearDown();
  }
  // Loads the plugin on the class-extension route, with these entry points withheld.
  void load(std::set<std::string> withheld = {}) {
    HostOptions options;
    options.version = 2012.02;
    options.withheld = std::move(withheld);
    host_ = std::make_unique<Host>(options);
    std::string error;
    ASSERT_TRUE(host_->load(PLUGIN_PATH, &error)) << error;
    ASSERT_EQ(host_->registration().classes.size(), 1u);
    // Methods are found by the exact text of their declaration, so a changed space or parameter
    // name in the plugin leaves a pointer null and stops at the assertion below. The property is
    // one entry that carries both its getter and its setter.
    for (const hostsim::RegisteredMethod& m : host_->registration().classes[0].methods) {
      if (m.declaration == "WindowProxyIconFileQVR as folderitem") {
        get_ = reinterpret_cast<Getter>(m.function);
        set_ = reinterpret_cast<Setter>(m.setter);
      } else if (m.declaration == "RemoveWindowProxyIconQVR") {
        remove_ = reinterpret_cast<Remove>(m.function);
      } else if (m.declaration == "SetWindowProxyIconQVR(type as string,creator as string)") {
        setTypeCreator_ = reinterpret_cast<SetTypeCreator>(m.function);
      }
    }
    ASSERT_TRUE(get_ && set_ && remove_ && setTypeCreator_);
    // The host stores a window's native handle as an int32_t, so the reference is narrowed on the
    // way in and must survive that for the plugin to find this window again.
    nsWindow_ = makeWindow();
    window_ = reinterpret_cast<REALwindowStruct*>(hostsim::AsHandle(
        host_->makeWindow("w", static_cast<int32_t>(reinterpret_cast<intptr_t>(nsWindow_)))));
  }
  REALfolderItemStruct* item(const std::string& path) {
    return reinterpret_cast<REALfolderItemStruct*>(hostsim::AsHandle(host_->makeFolderItem(path)));
  }
  std::optional<std::string> pathOf(REALfolderItemStruct* item) {
    auto* found = static_cast<HostFolderItem*>(host_->objects().find(item));
    return found != nullptr ? std::optional<std::string>(found->path) : std::nullopt;
  }
  std::string represented() { return platform_control::windowState(nsWindow_).representedFilename; }
  int calls(const std::string& entry) const {
    int count = 0;
    for (const HostEvent& event : host_->events())
      count += event.type == HostEvent::Type::Call && event.name == entry;
    return count;
  }

  std::unique_ptr<Host> host_;
  Getter get_ = nullptr;
  Setter set_ = nullptr;
  Remove remove_ = nullptr;
  SetTypeCreator setTypeCreator_ = nullptr;
  NSWindowRef nsWindow_ = nullptr;
  REALwindowStruct* window_ = nullptr;
};

enum class Target { File, MissingFile, Root, Null };

struct RoundTripCase {
  const char* label;
  friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.label; }
  std::string withheld;  // an entry point the host withholds, or ""
  Target target;
  // Kept apart from readsBack because the two directions use different host entry points:
  // withholding one can leave a window that represents the file while the getter answers null.
  bool representsTarget;  // the window represents the target after the setter
  bool readsBack;         // the getter answers a folder item for it
  const char* route;      // the entry point that made the answered item, or ""
};

class PropertyRoundTrip : public RepresentedFile,
                          public ::testing::WithParamInterface<RoundTripCase> {};

// Sets the property, checks the window itself, then reads the property back and checks which host
// entry point made the answer. No case may end in an exception raised in the host, including those
// with a withheld entry point.
TEST_P(PropertyRoundTrip, SetThenRead) {
  const RoundTripCase& c = GetParam();
  std::set<std::string> withheld;
  if (!c.withheld.empty()) withheld.insert(c.withheld);
  load(withheld);
  const std::string file = dir_.file("plain.txt");
  std::string target, expected;
  switch (c.target) {
    case Target::File:
      target = expected = file;
      break;
    // The item is made with a precomposed name, but the setter decomposes it because the file does
    // not exist. The window and the item read back must both carry the decomposed form.
    case Target::MissingFile:
      target = dir_.path() + "/new" + kNFC;
      expected = dir_.path() + "/new" + kNFD;
      break;
    case Target::Root:
      target = expected = "/";
      break;
    case Target::Null:
      break;
  }
  // Starts the message log afresh so that the comparison below sees just what the setter sends.
  // One message is expected even for a null item or a failed conversion, which is how the earlier
  // file gets cleared.
  platform_control::clearMessageLog(nsWindow_);
  set_(window_, c.target == Target::Null ? nullptr : item(target));
  EXPECT_EQ(represented(), c.representsTarget ? expected : "");
  EXPECT_EQ(platform_control::selectorsSent(nsWindow_),
            std::vector<std::string>{"setRepresentedFilename:"})
      << "the message is sent on every call";

  // Drops the events of the setter's own conversion, so the counts below belong to the getter
  // alone.
  host_->clearEvents();
  REALfolderItemStruct* back = get_(window_);
  if (c.readsBack) {
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(pathOf(back), expected);
  } else {
    EXPECT_EQ(back, nullptr);
  }
  const std::string route = c.route;
  EXPECT_EQ(calls("REALFolderItemFromParentFSRef"),
            route == "REALFolderItemFromParentFSRef" ? 1 : 0);
  EXPECT_EQ(calls("FolderItemFromFSSpec"), route == "FolderItemFromFSSpec" ? 1 : 0);
  EXPECT_TRUE(host_->raisedExceptions().empty());
}

// Withholding REALFSRefFromFolderItem breaks the setter, so nothing is represented and nothing can
// be read back. Withholding either of the other two leaves the setter working and affects the
// getter only on its own road: without REALFolderItemFromParentFSRef a file reads as null but the
// root still returns by FSSpec, and without FolderItemFromFSSpec it is the other way round.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyRoundTrip,
    ::testing::Values(RoundTripCase{"existing_file", "", Target::File, true, true,
                                    "REALFolderItemFromParentFSRef"},
                      RoundTripCase{"missing_file", "", Target::MissingFile, true, true,
                                    "REALFolderItemFromParentFSRef"},
                      RoundTripCase{"root", "", Target::Root, true, true, "FolderItemFromFSSpec"},
                      RoundTripCase{"null_removes", "", Target::Null, false, false, ""},
                      RoundTripCase{"without_FSRefFromFolderItem", "REALFSRefFromFolderItem",
                                    Target::File, false, false, ""},
                      RoundTripCase{"without_FolderItemFromParentFSRef_file",
                                    "REALFolderItemFromParentFSRef", Target::File, true, false, ""},
                      RoundTripCase{"without_FolderItemFromParentFSRef_missing",
                                    "REALFolderItemFromParentFSRef", Target::MissingFile, true,
                                    false, ""},
                      RoundTripCase{"without_FolderItemFromParentFSRef_root",
                                    "REALFolderItemFromParentFSRef", Target::Root, true, true,
                                    "FolderItemFromFSSpec"},
                      RoundTripCase{"without_FolderItemFromFSSpec_root", "FolderItemFromFSSpec",
                                    Target::Root, true, false, ""},
                      RoundTripCase{"without_FolderItemFromFSSpec_file", "FolderItemFromFSSpec",
                                    Target::File, true, true, "REALFolderItemFromParentFSRef"}),
    [](const auto& info) { return std::string(info.param.label); });

// A failed lookup is not remembered: the own-reference try and the parent-and-name try each ask
// the host's resolver again, giving two questions.
TEST_F(RepresentedFile, WithheldFSRefEntryIsAskedForOnBothTries) {
  load({"REALFSRefFromFolderItem"});
  host_->clearEvents();
  set_(window_, item(dir_.file("plain.txt")));
  int questions = 0;
  for (const std::string& name : host_->resolverQuestions())
    questions += name == "REALFSRefFromFolderItem";
  EXPECT_EQ(questions, 2);
}

TEST_F(RepresentedFile, ExistingFileTakesOneHostCallAndNoNameRecord) {
  load();
  host_->clearEvents();
  set_(window_, item(dir_.file("plain.txt")));
  ASSERT_EQ(calls("REALFSRefFromFolderItem"), 1);
  // The event's detail shows which form of the question was asked. " item " marks the item's own
  // reference, so the single call did not ask for the parent and a name.
  for (const HostEvent& event : host_->events()) {
    if (event.type == HostEvent::Type::Call && event.name == "REALFSRefFromFolderItem") {
      EXPECT_NE(event.detail.find(" item "), std::string::npos) << event.detail;
    }
  }
}

// The window must represent something before the removal, or the empty result would prove nothing.
TEST_F(RepresentedFile, RemoveClearsWhatTheSetterMade) {
  load();
  set_(window_, item(dir_.file("plain.txt")));
  ASSERT_FALSE(represented().empty());
  remove_(window_);
  EXPECT_EQ(represented(), "");
  EXPECT_EQ(get_(window_), nullptr);
}

TEST_F(RepresentedFile, WindowRepresentingNothingAnswersNullWithoutAskingTheHost) {
  load();
  host_->clearEvents();
  EXPECT_EQ(get_(window_), nullptr);
  EXPECT_EQ(calls("REALFolderItemFromParentFSRef") + calls("FolderItemFromFSSpec"), 0);
}

// The message log and the events are cleared after the setter has run, so the checks for silence
// cover this one call. Null strings are passed for both arguments and must be accepted.
TEST_F(RepresentedFile, SetTypeAndCreatorChangesNothing) {
  load();
  set_(window_, item(dir_.file("plain.txt")));
  const std::string before = platform_control::describeWindow(nsWindow_);
  platform_control::clearMessageLog(nsWindow_);
  host_->clearEvents();
  setTypeCreator_(window_, nullptr, nullptr);
  EXPECT_EQ(platform_control::describeWindow(nsWindow_), before);
  EXPECT_TRUE(platform_control::selectorsSent(nsWindow_).empty());
  EXPECT_TRUE(host_->events().empty());
  EXPECT_TRUE(platform_control::systemLog().empty());
}

// A native handle of 0 stands for a window without an NSWindow. Setter, getter and removal must
// each do nothing there, and the getter answers null.
TEST_F(RepresentedFile, HostWindowWithoutNSWindow) {
  load();
  auto* none = reinterpret_cast<REALwindowStruct*>(hostsim::AsHandle(host_->makeWindow("none", 0)));
  set_(none, item(dir_.file("plain.txt")));
  EXPECT_EQ(get_(none), nullptr);
  remove_(none);
  EXPECT_TRUE(host_->raisedExceptions().empty());
}

// The exception is stopped inside the plugin: the caller gets null, the host sees one raised
// exception and the system log gains one line.
TEST_F(RepresentedFile, AppKitExceptionInTheGetterAnswersNull) {
  load();
  set_(window_, item(dir_.file("plain.txt")));
  platform_control::raiseOnSend(nsWindow_, "representedFilename", {});
  EXPECT_EQ(get_(window_), nullptr);
  EXPECT_EQ(host_->raisedExceptions().size(), 1u);
  EXPECT_EQ(platform_control::systemLog().size(), 1u);
}

// A missing file is used so that the conversion has built its decomposed path before the message
// raises. The checks here cover the window and the host; that the path is freed as well is checked
// by the object count in TearDown.
TEST_F(RepresentedFile, AppKitExceptionInTheSetterLeavesNothingBehind) {
  load();
  set_(window_, item(dir_.file("plain.txt")));
  platform_control::raiseOnSend(nsWindow_, "setRepresentedFilename:", {});
  set_(window_, item(dir_.path() + "/new" + kNFC));
  EXPECT_EQ(represented(), dir_.path() + "/plain.txt")
      << "AppKit left the represented file as it was";
  EXPECT_EQ(host_->raisedExceptions().size(), 1u);
}

}  // namespace
