// Declarations shared between the stand-in's own source files only.
#pragma once

#include <string>

#include "platform/standin/object.h"

namespace platform_control {

// NSException and the objects that can be raised.
struct ExceptionObject : PlatformException {
  ExceptionObject(Class* cls, PlatformObject* name, PlatformObject* reason,
                  PlatformObject* userInfo);
  ~ExceptionObject() override;
  std::string description() const override;  // the reason, as NSException describes itself
  PlatformObject* name;                      // NSString, owned
  PlatformObject* reason;                    // NSString, owned
  PlatformObject* userInfo;                  // NSDictionary stand-in or nil, owned
};

// A dictionary-like user info: only its description matters here.
struct DictionaryObject : PlatformObject {
  DictionaryObject(Class* cls, std::string text) : PlatformObject(cls), text(std::move(text)) {}
  std::string description() const override { return text; }
  std::string text;
};

// An object as NSLog's %@ prints it: its description, or "(null)" for nil.
std::string formatObjectForLog(const PlatformObject* object);

Class* nsExceptionClass();
Class* dictionaryClass();

// Each part's share of reset().
void resetObjects();     // injections, pool, added class methods, class object logs
void resetFoundation();  // system log, logs of shared Foundation objects
void resetAppKit();      // windows, screens, the main menu, NSApp's log

}  // namespace platform_control
