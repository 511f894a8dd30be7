// The system's definition tables: the global methods, the Window class extension
// rows and the class-extension definition that points at them. Static data; only
// windowsClass is written, once, at start-up.
#pragma once

#include <cstdint>

#include "plugin/rb_records.h"

// The flag word of a row is the host's: the system gives its bits no meaning of its
// own, hands them on unchanged and, on the module route, adds kModuleMethodFlag
// (plugin/module_rewrite.h). The rows use two of the host's bits.
constexpr uint32_t kHostFlagBit2 = 1u << 2;
constexpr uint32_t kHostFlagBit20 = 1u << 20;

// The flags of every row that names none.
constexpr uint32_t kDefaultRowFlags = kHostFlagBit20;

extern "C" {

extern REALmethodDefinition globalMethods[];
extern REALmethodDefinition windowsMethods[];
extern REALclassDefinition windowsClass;

// The number of rows of each table, counted from its rows (plugin/tables.cpp).
extern const int32_t kGlobalMethodCount;
extern const int32_t kWindowsMethodCount;

}  // extern "C"

// A table's rows, for a range-for.
struct MethodRows {
  REALmethodDefinition* first;
  int32_t count;
  REALmethodDefinition* begin() const { return first; }
  REALmethodDefinition* end() const { return first + count; }
};
inline MethodRows GlobalMethodRows() { return {globalMethods, kGlobalMethodCount}; }
inline MethodRows WindowsMethodRows() { return {windowsMethods, kWindowsMethodCount}; }
