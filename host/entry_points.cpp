// The host's entry points as the resolver answers them. Each one records its call
// on the host that is answering now and acts on that host's state.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/folder_items.h"
#include "host/host_internal.h"

namespace hostsim {

namespace {

// An entry point called with no host answering is a fault of the caller.
Host& Current() {
  // The host read here is the one constructed or loaded last. The process aborts when there is
  // none, so the entry points below can use the reference without a check of their own.
  Host* host = Host::current();
  if (host == nullptr) {
    std::fprintf(stderr, "hostsim: a host entry point was called with no host loaded\n");
    std::abort();
  }
  return *host;
}

// The name and row count as decoded, for the event log. A null record decodes to no name and no
// rows, so its text is " 0 methods".
std::string CountText(const RegisteredDefinition& definition) {
  return definition.name + " " + std::to_string(definition.methods.size()) + " methods";
}

// Answers NaN for the NaN kind and the configured number otherwise. For the None kind
// EntryPointAddress answers null, so a plugin that asks the resolver does not get this function at
// all.
double GetRBVersion() {
  Host& host = Current();
  double version = host.options().versionKind == HostOptions::Version::NaN
                       ? std::numeric_limits<double>::quiet_NaN()
                       : host.options().version;
  host.record("REALGetRBVersion", FormatDouble(version));
  return version;
}

// Sets the layout that later class and module records are decoded with, so it has to be called
// before they are registered: a record already decoded is not read again. Until a version is set,
// a negative recordVersion counts as 9, the legacy layout.
void RegisterPluginVersion(int32_t version) {
  Host& host = Current();
  host.record("RegisterPluginVersion", std::to_string(version));
  host.mutableRegistration().recordVersion = version;
}

// The first registration decides the route. A module followed by a class extension stays "module",
// because the route is no longer "none" by then.
void NoteRoute(Registration& registration, const char* route) {
  if (registration.route == "none") registration.route = route;
}

// Decodes the record at once, with the version known at this moment, and keeps the raw address for
// the life of the process.
void RegisterClassExtension(REALclassDefinition* definition) {
  Host& host = Current();
  HoldForProcess(definition);
  Registration& registration = host.mutableRegistration();
  RegisteredDefinition decoded = DecodeClass(definition, EffectiveRecordVersion(registration));
  // The text is built before the decoded definition is moved into the registration, which may
  // leave it empty.
  host.record("PluginRegisterClassExtension", CountText(decoded));
  NoteRoute(registration, "class-extension");
  registration.classes.push_back(std::move(decoded));
}

// Takes one row without a class record, so the record version plays no part. It counts as the
// class-extension route too.
void RegisterMethod(REALmethodDefinition* row) {
  Host& host = Current();
  HoldForProcess(row);
  Registration& registration = host.mutableRegistration();
  RegisteredMethod decoded = DecodeMethod(row);
  host.record("PluginRegisterMethod", decoded.declaration);
  NoteRoute(registration, "class-extension");
  registration.methods.push_back(std::move(decoded));
  // Pushed together with the decoded row, so the same index in methods and methodRecords means the
  // same row. A null row adds an entry to both.
  registration.methodRecords.push_back(row);
}

// Follows the steps of a class extension, with the module layouts and the module route.
void RegisterModule(REALmoduleDefinition* module) {
  Host& host = Current();
  HoldForProcess(module);
  Registration& registration = host.mutableRegistration();
  RegisteredDefinition decoded = DecodeModule(module, EffectiveRecordVersion(registration));
  host.record("PluginRegisterModule", CountText(decoded));
  NoteRoute(registration, "module");
  registration.modules.push_back(std::move(decoded));
}

// "Handle" of a live Window: its NSWindow address. A Window whose read fails
// still has the value written, as a host may do, and answers false.
unsigned char GetPropValueInt(REALobject object, const char* name, int32_t* value) {
  Host& host = Current();
  std::string property = name != nullptr ? name : "(null)";
  // The handle is looked up among the host's objects and its kind checked before the cast, since
  // other kinds of object share the table.
  HostObject* found = host.objects().find(object);
  auto* window = found != nullptr && found->kind == HostObject::Kind::Window
                     ? static_cast<HostWindow*>(found)
                     : nullptr;
  host.record("REALGetPropValueInt",
              (window != nullptr ? window->name : std::string("(not a window)")) + " " + property);
  // On this path *value is left as it was. The name must match "Handle" exactly, case included.
  if (window == nullptr || property != "Handle" || value == nullptr) return 0;
  *value = window->handle;
  return window->handleReadFails ? 0 : 1;
}

// The host keeps a reference of its own to each exception it raises.
void RuntimeRaiseException(REALobject object) {
  Host& host = Current();
  HostObject* found = host.objects().find(object);
  if (found == nullptr || found->kind != HostObject::Kind::Exception) {
    host.record("RuntimeRaiseException", "(not an exception)");
    return;
  }
  auto* exception = static_cast<HostException*>(found);
  host.record("RuntimeRaiseException", exception->name + ": " + exception->reason);
  // This reference is given back by releaseRaisedExceptions, which unlocks each raised exception
  // once.
  host.objects().lock(object);
  // Runs the raise listener if one is set, so the call is already recorded and the reference
  // already taken when the listener sees the exception.
  host.noteRaised(exception);
}

void UnlockObject(REALobject object) {
  Host& host = Current();
  HostObject* found = host.objects().find(object);
  // The text is made before the unlock, which may drop the last reference, so it subtracts one
  // itself: an object with 2 references logs "1 references left".
  host.record("REALUnlockObject", found != nullptr
                                      ? std::to_string(found->references - 1) + " references left"
                                      : std::string("(not a live object)"));
  host.objects().unlock(object);
}

// Lets functions of different signatures share one table. The type is lost here, so the caller
// must cast the address back to the exact signature before calling it.
template <typename Fn>
void* Address(Fn* function) {
  return reinterpret_cast<void*>(function);
}

// Maps the exact names a plugin asks for to the functions that answer them. Built at the first
// call and unchanged afterwards.
const std::unordered_map<std::string, void*>& EntryPoints() {
  static const std::unordered_map<std::string, void*> table = {
      {"REALGetRBVersion", Address(GetRBVersion)},
      {"RegisterPluginVersion", Address(RegisterPluginVersion)},
      {"PluginRegisterClassExtension", Address(RegisterClassExtension)},
      {"PluginRegisterMethod", Address(RegisterMethod)},
      {"PluginRegisterModule", Address(RegisterModule)},
      {"REALGetPropValueInt", Address(GetPropValueInt)},
      {"RuntimeRaiseException", Address(RuntimeRaiseException)},
      {"REALUnlockObject", Address(UnlockObject)},
      {"REALFSRefFromFolderItem", Address(HostFSRefFromFolderItem)},
      {"REALFolderItemFromParentFSRef", Address(HostFolderItemFromParentFSRef)},
      {"FolderItemFromFSSpec", Address(HostFolderItemFromFSSpec)},
  };
  return table;
}

}  // namespace

// Null for a name not in the table. Host::resolve can still turn an address found here into null,
// for a withheld name or for the first few questions about it.
void* EntryPointAddress(const std::string& name, const HostOptions& options) {
  if (name == "REALGetRBVersion" && options.versionKind == HostOptions::Version::None) {
    return nullptr;
  }
  auto it = EntryPoints().find(name);
  return it == EntryPoints().end() ? nullptr : it->second;
}

std::vector<std::string> EntryPointNames() {
  std::vector<std::string> names;
  for (const auto& entry : EntryPoints()) names.push_back(entry.first);
  // An unordered map has no fixed order of iteration; sorting makes the list the same on each run.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace hostsim
