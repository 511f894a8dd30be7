// hostsim run: not built yet; this placeholder keeps the tool linking until the
// script runner replaces this file.
#include <cstdio>

#include "host/commands.h"

int RunCommand(int, char**) {
  std::fputs("hostsim: run is not available yet\n", stderr);
  return 2;
}
