// The simulated host: loads a plugin as the host does (dlopen, REALPluginMain with
// a resolver), answers its entry points, records every resolver question and every
// call in order, and decodes what the plugin registers into a host-side view.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/host_objects.h"
#include "plugin/rb_records.h"

namespace hostsim {

struct HostOptions {
  enum class Version { Number, None, NaN };
  Version versionKind = Version::Number;  // None: no "REALGetRBVersion" at all
  double version = 2013.04;
  std::set<std::string> withheld;  // the resolver answers null for these names
  // The resolver answers null for the first N questions of a name, then its address.
  std::map<std::string, int> nullForFirst;
  // Load a private copy of the plugin file (an anonymous file, never in a folder),
  // so that each Host gets fresh static data.
  bool freshCopy = true;
  // Companion plugin part: loaded and answering, absent, or answering nil.
  enum class Companion { On, Off, Nil };
  Companion companion = Companion::On;
};

struct RegisteredMethod {
  std::string declaration;
  uint32_t flags = 0;
  void* function = nullptr;
  void* setter = nullptr;
};

struct RegisteredDefinition {  // a class extension or a module, as the host received it
  std::string name;
  int32_t version = 0;
  bool legacyLayout = false;
  const void* record = nullptr;  // the record the plugin handed over, for byte-level checks
  std::vector<RegisteredMethod> methods;
};

struct Registration {
  std::string route = "none";  // "class-extension", "module" or "none"
  int32_t recordVersion = -1;  // as announced through "RegisterPluginVersion"; -1 when not
  std::vector<RegisteredDefinition> classes;
  std::vector<RegisteredDefinition> modules;
  std::vector<RegisteredMethod> methods;   // registered one by one
  std::vector<const void*> methodRecords;  // the rows handed to "PluginRegisterMethod"
};

// One event at the host boundary: a resolver question ("resolve NAME -> found|null")
// or a call of an entry point ("call NAME ...").
struct HostEvent {
  enum class Type { Resolve, Call };
  Type type;
  std::string name;
  bool found = false;  // Resolve: whether an address was answered
  std::string detail;  // Call: arguments as text
};

class Host {
 public:
  explicit Host(HostOptions options = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // dlopen the plugin, find REALPluginMain and call it. False with a one-line
  // message naming pluginPath for a missing file, one that is not a regular file
  // or is empty (refused before it is read), one the loader refuses, or a library
  // without REALPluginMain.
  bool load(const std::string& pluginPath, std::string* error);

  // The file the dynamic loader mapped: the private copy ("/proc/self/fd/N"), or
  // the plugin itself.
  const std::string& loadedPath() const { return loadedPath_; }

  const HostOptions& options() const { return options_; }
  HostOptions& options() { return options_; }  // withhold or release names after load
  const Registration& registration() const { return registration_; }
  const std::vector<HostEvent>& events() const { return events_; }
  std::vector<std::string> resolverQuestions() const;  // names asked, in order
  std::vector<std::string> callsMade() const;          // entry names called, in order
  void clearEvents() { events_.clear(); }

  ObjectTable& objects() { return objects_; }

  // Host objects a program works with.
  HostWindow* makeWindow(const std::string& name, int32_t handle);
  HostFolderItem* makeFolderItem(const std::string& path);

  // Host exceptions raised through "RuntimeRaiseException", oldest first. The host
  // holds one counted reference to each until releaseRaisedExceptions() gives them
  // back: an exception the plugin gives back once too often stays readable here,
  // its references at 0, and its give-back here counts as an over-release.
  std::vector<HostException*> raisedExceptions() const;
  void releaseRaisedExceptions();
  // Called at the moment an exception is raised (hostsim prints it).
  void setRaiseListener(void (*listener)(const HostException& exception, void* context),
                        void* context);

  // The entry point the resolver answers for a name (withholding and nullForFirst
  // applied), or null. Records the question.
  void* resolve(const char* name);
  void record(const std::string& entry, const std::string& detail);

  // The host currently answering entry points (one per process at a time).
  static Host* current();

  // Used by the entry points.
  Registration& mutableRegistration() { return registration_; }
  void noteRaised(HostException* exception);

 private:
  HostOptions options_;
  Registration registration_;
  std::vector<HostEvent> events_;
  std::map<std::string, int> questions_;
  ObjectTable objects_;
  std::vector<std::shared_ptr<HostException>> raised_;
  void (*raiseListener_)(const HostException&, void*) = nullptr;
  void* raiseContext_ = nullptr;
  void* library_ = nullptr;
  bool companionInstalled_ = false;
  std::string loadedPath_;
};

}  // namespace hostsim
