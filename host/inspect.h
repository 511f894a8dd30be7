// What a host received from a plugin, as text for people and as JSON for tools.
#pragma once

#include <string>

#include "host/host.h"

namespace hostsim {

std::string RegistrationText(const Registration& registration);
std::string RegistrationJson(const Registration& registration);

// A JSON string literal, quotes included.
std::string JsonString(const std::string& text);

}  // namespace hostsim
