// The options of the hostsim commands that load a plugin as a host of a given
// version: --host-version V|none|nan, --withhold NAME and --timeout SECONDS.
#pragma once

#include <string>

#include "host/host.h"

namespace hostsim {

// Reads the host option at argv[*index], if it is one: answers true and moves
// *index past its value. A missing or malformed value sets *error to the message
// for the user; *error is left alone otherwise.
bool ReadHostOption(int argc, char** argv, int* index, HostOptions* options, std::string* error);

// The same for --timeout SECONDS: *seconds set to a value above 0.
bool ReadTimeoutOption(int argc, char** argv, int* index, double* seconds, std::string* error);

}  // namespace hostsim
