// Screenshots of the display. The Cocoa backend exports CocoaFlushDisplay; a build
// against the stand-in has no display and no such function.
#include "host/snapshot.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern "C" void CocoaFlushDisplay(void) __attribute__((weak));
extern char** environ;

namespace hostsim {

bool TakeSnapshot(const std::string& file, std::string* error) {
  if (CocoaFlushDisplay == nullptr) {
    *error = "snapshot needs real windows on a display (the GNUstep build)";
    return false;
  }
  CocoaFlushDisplay();
  const char* argv[] = {"import", "-window", "root", file.c_str(), nullptr};
  pid_t pid;
  int rc = posix_spawnp(&pid, "import", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    *error = std::string("cannot run import: ") + std::strerror(rc);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      *error = std::string("cannot wait for import: ") + std::strerror(errno);
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = "import failed writing " + file;
    return false;
  }
  return true;
}

}  // namespace hostsim
