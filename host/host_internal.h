// Pieces of the simulated host that its source files share; not for users of the
// simulator (they use host.h).
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace hostsim {

// The address of the host's entry point of that name for a host with these
// options, before withholding is applied; null for a name this host does not have.
void* EntryPointAddress(const std::string& name, const HostOptions& options);

// The names of every entry point the host has, sorted.
std::vector<std::string> EntryPointNames();

// The first record version whose records the host reads in the current layout;
// below it, the legacy layout.
constexpr int32_t kFirstCurrentLayout = 10;

// The record version the host reads: as announced, or 9 when nothing was announced.
int32_t EffectiveRecordVersion(const Registration& registration);

// Keeps a registered record reachable for the rest of the process, as the host
// holds what a plugin registers until the process ends.
void HoldForProcess(const void* record);

// Decoding of what the plugin hands over, in the layout of the record version.
RegisteredMethod DecodeMethod(const REALmethodDefinition* row);
RegisteredDefinition DecodeClass(const void* record, int32_t recordVersion);
RegisteredDefinition DecodeModule(const void* record, int32_t recordVersion);

// The companion plugin part: its class methods on NSException, or none.
void InstallCompanion(HostOptions::Companion mode);
void RemoveCompanion();

// Names in the host's language (declarations, host scripts) are case-insensitive:
// this is the form they are compared in.
std::string Lower(const std::string& text);

// A double as the shortest text that reads back as the same value ("nan" for NaN).
std::string FormatDouble(double value);

}  // namespace hostsim
