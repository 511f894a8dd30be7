// A fresh copy of the built plugin loaded by the simulated host, and the functions
// it registered, found by their host-visible names as the host calls them.
//
// On the class-extension route a property is one row with a getter and a setter;
// on the module route the getter and the setter are methods of their own, the
// setter's declaration holding "assigns value".
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/control.h"
#include "plugin/rb_records.h"

namespace testing_plugin {

struct Route {
  const char* name;
  double hostVersion;
  const char* expected;  // the route the host should have seen
};

inline const Route kClassExtensionRoute{"ClassExtension", 2012.5, "class-extension"};
inline const Route kModuleRoute{"Module", 2013.04, "module"};

inline void PrintTo(const Route& route, std::ostream* os) {
  *os << route.name << " (host version " << route.hostVersion << ", " << route.expected
      << " route)";
}

inline std::string RouteName(const ::testing::TestParamInfo<Route>& info) {
  return info.param.name;
}

// The name a declaration gives: everything before the first space or parenthesis.
inline std::string DeclaredName(const std::string& declaration) {
  return declaration.substr(0, declaration.find_first_of(" ("));
}

inline bool IsSetterDeclaration(const std::string& declaration) {
  return declaration.find("assigns value") != std::string::npos;
}

class PluginUnderHost {
 public:
  explicit PluginUnderHost(hostsim::HostOptions options) {
    platform_control::reset();
    platform_control::setSystemLogEcho(false);
    host_ = std::make_unique<hostsim::Host>(std::move(options));
    std::string error;
    loaded_ = host_->load(PLUGIN_PATH, &error);
    EXPECT_TRUE(loaded_) << error;
  }
  ~PluginUnderHost() {
    host_.reset();
    platform_control::reset();
  }

  hostsim::Host& host() { return *host_; }
  bool loaded() const { return loaded_; }

  // A stand-in NSWindow and the host Window whose "Handle" is its address.
  REALwindowStruct* window(NSWindowRef nsWindow, const std::string& name = "w") {
    hostsim::HostWindow* hostWindow =
        host_->makeWindow(name, static_cast<int32_t>(reinterpret_cast<intptr_t>(nsWindow)));
    hostWindows_.push_back(hostWindow);
    return reinterpret_cast<REALwindowStruct*>(hostsim::AsHandle(hostWindow));
  }
  hostsim::HostWindow* hostWindow(REALwindowStruct* handle) {
    return static_cast<hostsim::HostWindow*>(host_->objects().find(handle));
  }

  // The function the host calls for a getter or a method of that name, on either route.
  // A name the host has no function for stops the test with that message (a
  // std::logic_error, which GoogleTest reports with its text): there is no
  // function to call.
  template <typename Fn>
  Fn function(const std::string& name) {
    return reinterpret_cast<Fn>(find(name, false));
  }
  template <typename Fn>
  Fn setter(const std::string& name) {
    return reinterpret_cast<Fn>(find(name, true));
  }

 private:
  std::vector<const hostsim::RegisteredMethod*> rows() const {
    std::vector<const hostsim::RegisteredMethod*> all;
    const hostsim::Registration& r = host_->registration();
    for (const auto& definition : r.classes) {
      for (const auto& method : definition.methods) all.push_back(&method);
    }
    for (const auto& definition : r.modules) {
      for (const auto& method : definition.methods) all.push_back(&method);
    }
    for (const auto& method : r.methods) all.push_back(&method);
    return all;
  }

  void* find(const std::string& name, bool wantSetter) const {
    for (const hostsim::RegisteredMethod* method : rows()) {
      if (DeclaredName(method->declaration) != name) continue;
      if (host_->registration().route == "module") {
        if (IsSetterDeclaration(method->declaration) == wantSetter) return method->function;
      } else {
        return wantSetter ? method->setter : method->function;
      }
    }
    throw std::logic_error("the host has no " + std::string(wantSetter ? "setter" : "function") +
                           " for " + name);
  }

  std::unique_ptr<hostsim::Host> host_;
  bool loaded_ = false;
  std::vector<hostsim::HostWindow*> hostWindows_;
};

inline hostsim::HostOptions OptionsFor(const Route& route) {
  hostsim::HostOptions options;
  options.version = route.hostVersion;
  return options;
}

// Counts of what the host and the system log saw, for exception cases.
inline size_t CallsNamed(hostsim::Host& host, const std::string& name) {
  size_t count = 0;
  for (const std::string& call : host.callsMade()) count += call == name ? 1 : 0;
  return count;
}

inline size_t Count(const std::vector<std::string>& items, const std::string& item) {
  size_t count = 0;
  for (const std::string& each : items) count += each == item ? 1 : 0;
  return count;
}

}  // namespace testing_plugin
