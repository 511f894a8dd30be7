// Host scripts: the error every stage of the front end stops a line with. The
// interpreter prints it as "hostsim: SCRIPT:LINE: message" and ends the script (exit 2).
#pragma once

#include <string>

namespace hostsim::script {

struct ScriptError {
  std::string message;
};

[[noreturn]] inline void Fail(const std::string& message) { throw ScriptError{message}; }

}  // namespace hostsim::script
