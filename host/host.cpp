// Loading a plugin as the host does, and the resolver that answers its questions.
#include "host/host.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "host/host_internal.h"

namespace hostsim {

namespace {

Host* gCurrentHost = nullptr;

typedef void* (*Resolver)(const char* name);
typedef void (*PluginMain)(Resolver resolver);

void* ResolveForCurrentHost(const char* name) {
  return gCurrentHost != nullptr ? gCurrentHost->resolve(name) : nullptr;
}

// A private copy of the plugin file, so that the dynamic loader maps it afresh
// (with fresh static data) instead of handing back a library it already holds.
bool CopyToTemporaryFile(const std::string& source, std::string* copyPath, std::string* error) {
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") +
                        "/hostsim-plugin-XXXXXX.so";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemps(name.data(), 3);
  if (fd < 0) {
    *error = "cannot make a temporary copy of " + source + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  *copyPath = name.data();
  std::ifstream in(source, std::ios::binary);
  std::ofstream out(*copyPath, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  if (!in || !out) {
    *error = "cannot copy " + source + " to " + *copyPath;
    return false;
  }
  return true;
}

std::string OneLine(const char* text) {
  std::string line = text != nullptr ? text : "unknown error";
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

}  // namespace

Host::Host(HostOptions options) : options_(std::move(options)) { gCurrentHost = this; }

Host::~Host() {
  releaseRaisedExceptions();
  if (companionInstalled_) RemoveCompanion();
  // A plugin stays loaded for the life of the process, as in the host: what it
  // registered (its static records and what they point at) must stay valid.
  if (!copyPath_.empty()) unlink(copyPath_.c_str());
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
  struct stat info;
  if (stat(pluginPath.c_str(), &info) != 0) {
    *error = "cannot open " + pluginPath + ": " + std::strerror(errno);
    return false;
  }
  std::string path = pluginPath;
  if (options_.freshCopy) {
    if (!CopyToTemporaryFile(pluginPath, &copyPath_, error)) {
      if (!copyPath_.empty()) unlink(copyPath_.c_str());
      copyPath_.clear();
      return false;
    }
    path = copyPath_;
  }
  library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library_ == nullptr) {
    *error = "cannot load " + pluginPath + ": " + OneLine(dlerror());
    return false;
  }
  loadedPath_ = path;
  auto main = reinterpret_cast<PluginMain>(dlsym(library_, "REALPluginMain"));
  if (main == nullptr) {
    *error = pluginPath + " has no REALPluginMain";
    dlclose(library_);
    library_ = nullptr;
    return false;
  }
  gCurrentHost = this;
  InstallCompanion(options_.companion);
  companionInstalled_ = options_.companion != HostOptions::Companion::Off;
  main(ResolveForCurrentHost);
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

void Host::releaseRaisedExceptions() {
  for (HostException* exception : raised_) objects_.unlock(exception);
  raised_.clear();
}

void Host::setRaiseListener(void (*listener)(const HostException&, void*), void* context) {
  raiseListener_ = listener;
  raiseContext_ = context;
}

void Host::noteRaised(HostException* exception) {
  raised_.push_back(exception);
  if (raiseListener_ != nullptr) raiseListener_(*exception, raiseContext_);
}

}  // namespace hostsim
