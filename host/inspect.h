// What a host received from a plugin, as text for people and as JSON for tools.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "host/host.h"

namespace hostsim {

std::string RegistrationText(const Registration& registration);
std::string RegistrationJson(const Registration& registration);  // one line, no blanks

// A JSON value as compact text, keys in the order they were set. Strings come from
// whatever a plugin handed over: bytes that are not UTF-8 come out as U+FFFD.
std::string JsonText(const nlohmann::ordered_json& value);

}  // namespace hostsim
