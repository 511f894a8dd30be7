// The system's definition tables: the global methods, the Window class extension
// rows and the class-extension definition that points at them. Static data; only
// windowsClass is written, once, at start-up.
#pragma once

#include <cstdint>

#include "plugin/rb_records.h"

constexpr int32_t kGlobalMethodCount = 5;
constexpr int32_t kWindowsMethodCount = 53;

// Row flags as the host reads them.
constexpr uint32_t kFlagsDefault = 0x00100000;
constexpr uint32_t kFlagsToolbarRows = 0x4;

extern "C" {

extern REALmethodDefinition globalMethods[kGlobalMethodCount];
extern REALmethodDefinition windowsMethods[kWindowsMethodCount];
extern REALclassDefinition windowsClass;

}  // extern "C"
