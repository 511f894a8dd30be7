// The simulated host the benchmarks call through: the plugin loaded on the
// class-extension route, with the stand-in's logs switched off so that long runs
// do not grow them, and one stand-in window behind one host Window.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/host.h"
#include "platform/control.h"

namespace bench_host {

[[noreturn]] inline void Die(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  std::exit(1);
}

// Lives as long as the process, as a host holds a loaded plugin.
inline hostsim::Host* LoadClassExtensionHost(const char* program) {
  platform_control::reset();
  platform_control::setSystemLogEcho(false);
  platform_control::setMessageLogging(false);
  hostsim::HostOptions options;
  options.version = 2012.5;
  auto* host = new hostsim::Host(options);
  std::string error;
  if (!host->load(PLUGIN_PATH, &error)) Die(program, error);
  return host;
}

// The row of the class extension whose declaration starts with prefix.
inline const hostsim::RegisteredMethod* FindRow(const hostsim::Host& host,
                                                const std::string& prefix) {
  for (const auto& definition : host.registration().classes) {
    for (const auto& method : definition.methods) {
      if (method.declaration.rfind(prefix, 0) == 0) return &method;
    }
  }
  return nullptr;
}

inline REALobject WindowFor(hostsim::Host& host, NSWindowRef nsWindow) {
  return hostsim::AsHandle(
      host.makeWindow("w", static_cast<int32_t>(reinterpret_cast<intptr_t>(nsWindow))));
}

}  // namespace bench_host
