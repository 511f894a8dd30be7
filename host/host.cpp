// Loading a plugin as the host does, and the resolver that answers its questions.
#include "host/host.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/excerpt.h"
#include "host/host_internal.h"
#include "host/supervisor.h"

namespace hostsim {

namespace {

Host* gCurrentHost = nullptr;

typedef void* (*Resolver)(const char* name);
typedef void (*PluginMain)(Resolver resolver);

void* ResolveForCurrentHost(const char* name) {
  return gCurrentHost != nullptr ? gCurrentHost->resolve(name) : nullptr;
}

// Refuses what the dynamic loader cannot map before anything reads it: a FIFO
// would block, a device would be read without end. Opened without blocking, so
// a FIFO is seen for what it is.
const char* NotAPluginFile(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return "is a directory, not a plugin file";
  if (S_ISFIFO(info.st_mode)) return "is a FIFO, not a regular file";
  if (S_ISCHR(info.st_mode)) return "is a character device, not a regular file";
  if (S_ISBLK(info.st_mode)) return "is a block device, not a regular file";
  if (S_ISSOCK(info.st_mode)) return "is a socket, not a regular file";
  if (!S_ISREG(info.st_mode)) return "is not a regular file";
  if (info.st_size == 0) return "is empty";
  return nullptr;
}

int OpenPluginFile(const std::string& path, std::string* error) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open " + PathText(path) + ": " + std::strerror(errno);
    return -1;
  }
  struct stat info;
  const char* refusal = fstat(fd, &info) != 0 ? std::strerror(errno) : NotAPluginFile(info);
  if (refusal != nullptr) {
    *error = PathText(path) + " " + refusal;
    close(fd);
    return -1;
  }
  return fd;
}

// A private copy of the plugin in an anonymous file, so that the dynamic loader
// maps it afresh (with fresh static data) instead of handing back a library it
// already holds. The copy has no name in any folder: nothing is left behind,
// whatever ends the process.
int CopyToAnonymousFile(int source, const std::string& path, std::string* error) {
  int copy = memfd_create("hostsim-plugin", MFD_CLOEXEC);
  if (copy < 0) {
    *error = "cannot make a copy of " + PathText(path) + ": " + std::strerror(errno);
    return -1;
  }
  for (;;) {
    ssize_t sent = sendfile(copy, source, nullptr, 1 << 20);
    if (sent == 0) return copy;
    if (sent < 0 && errno != EINTR) break;
  }
  *error = "cannot copy " + PathText(path) + ": " + std::strerror(errno);
  close(copy);
  return -1;
}

struct MachineName {
  uint16_t machine;
  const char* name;
};
const MachineName kMachineNames[] = {
    {EM_386, "i386"},         {EM_X86_64, "x86-64"}, {EM_ARM, "ARM"},
    {EM_AARCH64, "AArch64"},  {EM_PPC, "PowerPC"},   {EM_PPC64, "64-bit PowerPC"},
    {EM_MIPS, "MIPS"},        {EM_S390, "S/390"},    {EM_SPARC, "SPARC"},
    {EM_SPARCV9, "SPARC V9"}, {EM_RISCV, "RISC-V"},  {EM_IA_64, "IA-64"},
    {EM_68K, "m68k"},         {EM_SH, "SuperH"},     {EM_LOONGARCH, "LoongArch"},
};

std::string MachineText(uint16_t machine) {
  for (const MachineName& m : kMachineNames) {
    if (m.machine == machine) return m.name;
  }
  return "machine " + std::to_string(machine);
}

// The machine an ELF file's header names, read in the file's byte order (at the
// same place in every class).
uint16_t ElfMachine(const unsigned char* header) {
  const unsigned char* field = header + EI_NIDENT + 2;
  return header[EI_DATA] == ELFDATA2MSB ? static_cast<uint16_t>(field[0] << 8 | field[1])
                                        : static_cast<uint16_t>(field[1] << 8 | field[0]);
}

// Why the loader would refuse an ELF file or fault on it, or "": a file for
// another machine, or one shorter than its headers or its segments claim (the
// loader maps what the headers say and faults reading past the file's end).
// Files of another kind are left to the loader, which refuses them with its own
// message.
std::string ElfRefusal(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0) return "";
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  ElfW(Ehdr) header;
  ssize_t got = pread(fd, &header, sizeof header, 0);
  if (got < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "";
  if (got >= EI_NIDENT + 4) {
    uint16_t machine = ElfMachine(header.e_ident);
    if (machine != EM_386) return "an ELF file for " + MachineText(machine) + ", not i386";
  }
  if (got < EI_CLASS + 1 ||
      header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32))
    return "";
  auto bytes = [](uint64_t n) { return std::to_string(n) + " bytes"; };
  if (static_cast<size_t>(got) < sizeof header)
    return "the file (" + bytes(size) + ") is shorter than its ELF header (" +
           bytes(sizeof header) + ")";
  if (header.e_phentsize != sizeof(ElfW(Phdr)))
    return "its program headers are " + bytes(header.e_phentsize) + " each, not " +
           bytes(sizeof(ElfW(Phdr)));
  const uint64_t headersEnd =
      static_cast<uint64_t>(header.e_phoff) + uint64_t{header.e_phnum} * header.e_phentsize;
  if (headersEnd > size)
    return "its program headers end at byte " + std::to_string(headersEnd) +
           ", past the end of the file (" + bytes(size) + ")";
  for (int i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment;
    if (pread(fd, &segment, sizeof segment,
              static_cast<off_t>(header.e_phoff + static_cast<uint64_t>(i) * sizeof segment)) !=
        static_cast<ssize_t>(sizeof segment))
      return "its program header " + std::to_string(i) + " cannot be read";
    if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
    const uint64_t end = static_cast<uint64_t>(segment.p_offset) + segment.p_filesz;
    if (end > size)
      return "its segment " + std::to_string(i) + " ends at byte " + std::to_string(end) +
             ", past the end of the file (" + bytes(size) + ")";
  }
  return "";
}

std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The loader searches its library path for a name without a '/': a plugin named
// so is the file in the working folder that hostsim has just opened.
std::string LoaderPath(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}

// The loader's message with the name it was given replaced by the user's file.
std::string LoaderMessage(const std::string& loaded, const std::string& path) {
  const char* text = dlerror();
  std::string message = text != nullptr ? text : "unknown error";
  if (message.compare(0, loaded.size() + 2, loaded + ": ") == 0) {
    message.erase(0, loaded.size() + 2);
  }
  for (size_t at = message.find(loaded); at != std::string::npos; at = message.find(loaded, at)) {
    message.replace(at, loaded.size(), path);
    at += path.size();
  }
  return message;
}

// The plugin's load and its main entry. No C++ exception crosses a host's frames:
// one out of either is the plugin's crash (PluginThrew, host/supervisor.h).
void* OpenLibrary(const std::string& path) {
  try {
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  } catch (const std::exception&) {
    PluginThrew();
  }
}

void CallPluginMain(PluginMain main) {
  try {
    main(ResolveForCurrentHost);
  } catch (const std::exception&) {
    PluginThrew();
  }
}

}  // namespace

Host::Host(HostOptions options) : options_(std::move(options)) { gCurrentHost = this; }

Host::~Host() {
  releaseRaisedExceptions();
  if (companionInstalled_) RemoveCompanion();
  // A plugin stays loaded for the life of the process, as in the host: what it
  // registered (its static records and what they point at) must stay valid.
  if (gCurrentHost == this) gCurrentHost = nullptr;
}

Host* Host::current() { return gCurrentHost; }

// Never freed: the host holds what a plugin registers until the process ends.
void HoldForProcess(const void* record) {
  static auto* held = new std::vector<const void*>();
  held->push_back(record);
}

bool Host::load(const std::string& pluginPath, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (library_ != nullptr) {
    *error = "a plugin is already loaded";
    return false;
  }
  int file = OpenPluginFile(pluginPath, error);
  if (file < 0) return false;
  int copy = options_.freshCopy ? CopyToAnonymousFile(file, pluginPath, error) : -1;
  std::string truncated = options_.freshCopy && copy < 0 ? "" : ElfRefusal(copy >= 0 ? copy : file);
  close(file);
  if (options_.freshCopy && copy < 0) return false;
  if (!truncated.empty()) {
    *error = "cannot load " + PathText(pluginPath) + ": " + truncated;
    if (copy >= 0) close(copy);
    return false;
  }
  std::string path = copy >= 0 ? FdPath(copy) : LoaderPath(pluginPath);
  StartPluginGroup();
  EnterPlugin("the plugin's load");
  library_ = OpenLibrary(path);
  LeavePlugin();
  if (library_ == nullptr) {
    *error = "cannot load " + PathText(pluginPath) + ": " +
             Excerpt(LoaderMessage(path, pluginPath), '\0', kPathWhole * 2, kPathKept * 2);
    if (copy >= 0) close(copy);
    return false;
  }
  auto main = reinterpret_cast<PluginMain>(dlsym(library_, "REALPluginMain"));
  if (main == nullptr) {
    *error = PathText(pluginPath) + " has no REALPluginMain";
    dlclose(library_);
    library_ = nullptr;
    if (copy >= 0) close(copy);
    return false;
  }
  // The copy stays open as long as the library stays mapped (for the life of the
  // process): the loader knows it by its name, which no later copy may reuse.
  loadedPath_ = path;
  gCurrentHost = this;
  InstallCompanion(options_.companion);
  companionInstalled_ = options_.companion != HostOptions::Companion::Off;
  EnterPlugin("REALPluginMain");
  CallPluginMain(main);
  LeavePlugin();
  return true;
}

void* Host::resolve(const char* name) {
  std::string entry = name != nullptr ? name : "";
  void* address = EntryPointAddress(entry, options_);
  int asked = ++questions_[entry];
  if (options_.withheld.count(entry) != 0) address = nullptr;
  auto delay = options_.nullForFirst.find(entry);
  if (delay != options_.nullForFirst.end() && asked <= delay->second) address = nullptr;
  HostEvent event{HostEvent::Type::Resolve, entry, address != nullptr, ""};
  events_.push_back(std::move(event));
  return address;
}

void Host::record(const std::string& entry, const std::string& detail) {
  events_.push_back(HostEvent{HostEvent::Type::Call, entry, true, detail});
}

std::vector<std::string> Host::resolverQuestions() const {
  std::vector<std::string> names;
  for (const HostEvent& event : events_) {
    if (event.type == HostEvent::Type::Resolve) names.push_back(event.name);
  }
  return names;
}

std::vector<std::string> Host::callsMade() const {
  std::vector<std::string> names;
  for (const HostEvent& event : events_) {
    if (event.type == HostEvent::Type::Call) names.push_back(event.name);
  }
  return names;
}

HostWindow* Host::makeWindow(const std::string& name, int32_t handle) {
  HostWindow* window = objects_.make<HostWindow>();
  window->name = name;
  window->handle = handle;
  return window;
}

HostFolderItem* Host::makeFolderItem(const std::string& path) {
  HostFolderItem* item = objects_.make<HostFolderItem>();
  item->path = path;
  return item;
}

std::vector<HostException*> Host::raisedExceptions() const {
  std::vector<HostException*> raised;
  for (const std::shared_ptr<HostException>& exception : raised_) raised.push_back(exception.get());
  return raised;
}

void Host::releaseRaisedExceptions() {
  for (const std::shared_ptr<HostException>& exception : raised_) objects_.unlock(exception.get());
  raised_.clear();
}

void Host::setRaiseListener(void (*listener)(const HostException&, void*), void* context) {
  raiseListener_ = listener;
  raiseContext_ = context;
}

void Host::noteRaised(HostException* exception) {
  raised_.push_back(std::static_pointer_cast<HostException>(objects_.share(exception)));
  if (raiseListener_ != nullptr) raiseListener_(*exception, raiseContext_);
}

}  // namespace hostsim
