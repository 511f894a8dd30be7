#include "plugin/entry.h"

#include "bridge/host_entry.h"
#include "plugin/legacy.h"
#include "plugin/module_rewrite.h"
#include "plugin/tables.h"

extern "C" {

double rbversion_rbversion = 0.0;
int32_t CurrentREALControlVersion = 13;
const char* gpartname = nullptr;

}  // extern "C"

namespace {

struct VersionThreshold {
  double atLeast;
  int32_t recordVersion;
};

// Checked in order; the first threshold the host version reaches wins.
constexpr VersionThreshold kVersionTable[] = {
    {2013.04, 13},
    {2013.03, 12},
    {2013.0, 11},
    {2012.0, 10},
};
constexpr int32_t kOldestRecordVersion = 9;

constexpr double kFirstModuleHost = 2013.0;
constexpr double kFirstClassExtensionHostAgain = 3000.0;

void RegisterWindowsClass() {
  if (CurrentREALControlVersion >= 10) {
    windowsClass.version = CurrentREALControlVersion;
    REALRegisterClassExtension(&windowsClass);
  } else {
    RegisterLegacyWindowsClass();
  }
}

void RegisterGlobalMethods() {
  for (REALmethodDefinition& row : GlobalMethodRows()) REALRegisterMethod(&row);
}

}  // namespace

int32_t RecordVersionFor(double hostVersion) {
  // A host at 2013.035 fails 2013.04 but reaches 2013.03, so it gets 12. The rows must stay in
  // descending order, or a lower threshold would win first.
  for (const VersionThreshold& row : kVersionTable) {
    if (hostVersion >= row.atLeast) return row.recordVersion;
  }
  return kOldestRecordVersion;
}

RegistrationRoute RouteFor(double hostVersion) {
  // Both comparisons are false for NaN, which therefore falls through to Module.
  if (hostVersion >= kFirstClassExtensionHostAgain || hostVersion < kFirstModuleHost) {
    return RegistrationRoute::ClassExtension;
  }
  return RegistrationRoute::Module;
}

extern "C" void REALPluginMain(REALResolver resolver) {
  gResolver = resolver;

  rbversion_rbversion = REALGetRBVersion();  // keeps its value when the host lacks it
  CurrentREALControlVersion = RecordVersionFor(rbversion_rbversion);
  REALRegisterPluginVersion(CurrentREALControlVersion);
  gpartname = "Window";

  if (RouteFor(rbversion_rbversion) == RegistrationRoute::ClassExtension) {
    RegisterWindowsClass();
    RegisterGlobalMethods();
  } else {
    BuildAndRegisterExtensionModule();
    BuildAndRegisterGlobalsModule();
  }
}
