// The options of the hostsim commands that load a plugin (see options.h).
#include "host/options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <regex>

#include "host/excerpt.h"
#include "host/host_internal.h"
#include "host/supervisor.h"

namespace hostsim {

namespace {

// How text reads as a number in any form strtod reads whole (an exponent, hex, a
// plus sign, a bare point), though not the one a version is written in.
enum class NumberForm { NotANumber, Other, OtherOutOfRange };

NumberForm OtherNumberForm(const std::string& text) {
  // A number's first character; "inf", "nan" and blanks are no number here.
  if (text.empty() || std::string("0123456789+-.").find(text[0]) == std::string::npos)
    return NumberForm::NotANumber;
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || std::isnan(value)) return NumberForm::NotANumber;
  return std::isinf(value) || (errno == ERANGE && value == 0.0) ? NumberForm::OtherOutOfRange
                                                                : NumberForm::Other;
}

std::string OutOfRange(const std::string& text) {
  return "not a host version: no double holds " + Excerpt(text) +
         " (it is out of the range of a double)";
}

// "none", "nan" (in any case), or a decimal number as a program writes it: digits,
// an optional minus and an optional fraction; no sign of plus, exponent, hex or
// blank, and nothing that no double holds.
bool ParseVersion(const std::string& text, HostOptions* options, std::string* error) {
  const std::string word = Lower(text);
  if (word == "none" || word == "nan") {
    options->versionKind = word == "none" ? HostOptions::Version::None : HostOptions::Version::NaN;
    return true;
  }
  static const std::regex kNumber("-?[0-9]+(\\.[0-9]+)?");
  if (!std::regex_match(text, kNumber)) {
    NumberForm form = OtherNumberForm(text);
    if (form == NumberForm::OtherOutOfRange) {
      *error = OutOfRange(text);
    } else {
      *error = "not a host version: " + Excerpt(text) +
               (form == NumberForm::Other
                    ? " is a number, but not written as a plain decimal (digits with an "
                      "optional '-' and fraction, such as 2012.5)"
                    : " is not a number (write a decimal such as 2012.5, or none or nan)");
    }
    return false;
  }
  errno = 0;
  double value = std::strtod(text.c_str(), nullptr);
  // ERANGE comes with an infinity for a number too large, with 0 for one too near
  // 0 for any double, and with the subnormal double that holds a number so small.
  if (!std::isfinite(value) || (errno == ERANGE && value == 0.0)) {
    *error = OutOfRange(text);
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
    *error = "--withhold: " + Excerpt(value) + " is not an entry point of the host (" +
             EntryPointList() + ")";
  }
  return true;
}

bool ReadTimeoutOption(int argc, char** argv, int* index, double* seconds, std::string* error) {
  if (std::string(argv[*index]) != "--timeout") return false;
  if (*index + 1 >= argc) {
    *error = "option --timeout needs a value";
    return true;
  }
  const std::string value = argv[++*index];
  if (!ParseTimeout(value, seconds))
    *error = "--timeout: " + Excerpt(value) + " is not a number of seconds above 0 and below " +
             std::to_string(static_cast<long long>(kLongestTimeout));
  return true;
}

}  // namespace hostsim
