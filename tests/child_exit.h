// The end of a forked test child. _exit skips the exit handlers, among them the
// one that writes a coverage build's counts, so in such a build (WINDOW_COVERAGE,
// scripts/coverage.sh) the child writes them first.
#pragma once

#include <unistd.h>

#if defined(WINDOW_COVERAGE)
extern "C" void __gcov_dump(void);
#endif

namespace testing_plugin {

[[noreturn]] inline void ChildExit(int status) {
#if defined(WINDOW_COVERAGE)
  __gcov_dump();
#endif
  _exit(status);
}

}  // namespace testing_plugin
