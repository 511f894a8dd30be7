// The options of the hostsim commands that load a plugin (see options.h).
#include "host/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace hostsim {

namespace {

// "none", "nan", or a whole decimal number (a NaN spelled otherwise counts as nan).
bool ParseVersion(const std::string& text, HostOptions* options) {
  if (text == "none" || text == "nan") {
    options->versionKind = text == "none" ? HostOptions::Version::None : HostOptions::Version::NaN;
    return true;
  }
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE) return false;
  options->versionKind = std::isnan(value) ? HostOptions::Version::NaN : HostOptions::Version::Number;
  options->version = value;
  return true;
}

}  // namespace

bool ReadHostOption(int argc, char** argv, int* index, HostOptions* options, std::string* error) {
  const std::string option = argv[*index];
  if (option != "--host-version" && option != "--withhold") return false;
  if (*index + 1 >= argc) {
    *error = "option " + option + " needs a value";
    return true;
  }
  const std::string value = argv[++*index];
  if (option == "--withhold") {
    options->withheld.insert(value);
  } else if (!ParseVersion(value, options)) {
    *error = "not a host version: '" + value + "' (a number, none or nan)";
  }
  return true;
}

}  // namespace hostsim
