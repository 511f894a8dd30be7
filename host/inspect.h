// What a host received from a plugin, as text for people and as JSON for tools.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "host/host.h"

namespace hostsim {

// The text lists each method's declaration and then its flag word, in one column
// after the longest declaration up to this width; a longer one pushes its own on.
constexpr size_t kWidestDeclarationColumn = 80;

std::string RegistrationText(const Registration& registration);
std::string RegistrationJson(const Registration& registration);  // one line, no blanks

// A JSON value as compact text, keys in the order they were set. Strings come from
// whatever a plugin handed over: bytes that are not UTF-8 come out as U+FFFD.
std::string JsonText(const nlohmann::ordered_json& value);

}  // namespace hostsim
