// Start-up: the host version, the record version chosen from it, the
// registration route, and the globals that REALPluginMain sets once.
#pragma once

#include <cstdint>

#include "plugin/rb_records.h"

extern "C" {

// The host version as the host reported it (0.0 when it reports none).
extern double rbversion_rbversion;
// The layout version of the definition records this host reads, 9 to 13.
extern int32_t CurrentREALControlVersion;
// "Window" once start-up has run; module names are built from it.
extern const char* gpartname;

__attribute__((visibility("default"))) void REALPluginMain(REALResolver resolver);

}  // extern "C"

enum class RegistrationRoute { ClassExtension, Module };

// The record version for a host version: the first threshold it reaches, else 9
// (a missing version and one that is not a number included).
int32_t RecordVersionFor(double hostVersion);
// Class extension below 2013.0 and from 3000.0 on; modules in between and for a
// host version that is not a number.
RegistrationRoute RouteFor(double hostVersion);
