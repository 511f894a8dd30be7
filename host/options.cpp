// The options of the hostsim commands that load a plugin (see options.h).
#include "host/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <regex>

#include "host/host_internal.h"

namespace hostsim {

namespace {

// "none", "nan", or a decimal number as a program writes it: digits, an optional
// minus and an optional fraction; no sign of plus, exponent, hex or blank, and
// nothing that no double holds.
bool ParseVersion(const std::string& text, HostOptions* options, std::string* error) {
  if (text == "none" || text == "nan") {
    options->versionKind = text == "none" ? HostOptions::Version::None : HostOptions::Version::NaN;
    return true;
  }
  static const std::regex kNumber("-?[0-9]+(\\.[0-9]+)?");
  if (!std::regex_match(text, kNumber)) {
    *error = "not a host version: '" + text + "' (a number, none or nan)";
    return false;
  }
  errno = 0;
  double value = std::strtod(text.c_str(), nullptr);
  // ERANGE comes with an infinity for a number too large, with 0 for one too near
  // 0 for any double, and with the subnormal double that holds a number so small.
  if (!std::isfinite(value) || (errno == ERANGE && value == 0.0)) {
    *error = "host version '" + text + "' is out of the range of a double";
    return false;
  }
  options->versionKind = HostOptions::Version::Number;
  options->version = value;
  return true;
}

bool IsEntryPoint(const std::string& name) {
  for (const std::string& entry : EntryPointNames()) {
    if (entry == name) return true;
  }
  return false;
}

std::string EntryPointList() {
  std::string list;
  for (const std::string& entry : EntryPointNames()) list += (list.empty() ? "" : ", ") + entry;
  return list;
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
  if (option == "--host-version") {
    ParseVersion(value, options, error);
  } else if (IsEntryPoint(value)) {
    options->withheld.insert(value);
  } else {
    *error =
        "--withhold: '" + value + "' is not an entry point of the host (" + EntryPointList() + ")";
  }
  return true;
}

}  // namespace hostsim
