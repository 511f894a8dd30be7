// The definition tables, built from the rows of plugin/tables.h: each row is one
// REALmethodDefinition, a property's with its getter and setter.
#include "plugin/tables.h"

#include "plugin/plugin_functions.h"

#define PROC(f) reinterpret_cast<REALproc>(&f)
#define METHOD_ROW(flags, declaration, function, signature) \
  {PROC(function), nullptr, declaration, flags, 0, nullptr},
#define PROPERTY_ROW(flags, declaration, getter, setter, type) \
  {PROC(getter), PROC(setter), declaration, flags, 0, nullptr},

extern "C" {

REALmethodDefinition globalMethods[] = {
#define M METHOD_ROW
#include "plugin/global_entries.def"
};

// The B, S and F rows are properties here (the list's fallback to P).
REALmethodDefinition windowsMethods[] = {
#define M METHOD_ROW
#define P PROPERTY_ROW
#include "plugin/window_entries.def"
};

const int32_t kGlobalMethodCount = sizeof globalMethods / sizeof globalMethods[0];
const int32_t kWindowsMethodCount = sizeof windowsMethods / sizeof windowsMethods[0];

}  // extern "C"

extern "C" {

// The Window class extension. The version field holds the newest record version
// until start-up writes the host's one into it.
REALclassDefinition windowsClass = {
    .version = 13,
    .name = "window",
    .words8to24 = {},
    .properties = nullptr,
    .propertyCount = 0,
    .methods = windowsMethods,
    .methodCount = kWindowsMethodCount,
    .events = nullptr,
    .eventCount = 0,
    .words52to60 = {},
    .words64to68 = {},
    .constants = nullptr,
    .constantCount = 0,
    .word80 = 0,
    .sharedProperties = nullptr,
    .sharedPropertyCount = 0,
    .sharedMethods = nullptr,
    .sharedMethodCount = 0,
    .words100to112 = {},
};

}  // extern "C"
