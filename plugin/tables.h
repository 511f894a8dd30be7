// The system's definition tables: every entry the host is given, one row each, in
// the order the host receives them, and the tables and class-extension definition
// that plugin/tables.cpp builds from these rows. Static data; only windowsClass is
// written, once, at start-up.
//
// The rows themselves are in plugin/global_entries.def and
// plugin/window_entries.def, each headed by what its kinds of row mean; each place
// that expands them defines the kinds it uses and includes the list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugin/rb_records.h"

// The flag word of a row is the host's: the system gives its bits no meaning of its
// own, hands them on unchanged and, on the module route, adds kModuleMethodFlag
// (plugin/module_rewrite.h). The rows use two of the host's bits.
constexpr uint32_t kHostFlagBit2 = 1u << 2;
constexpr uint32_t kHostFlagBit20 = 1u << 20;

// The flags of every row that names none.
constexpr uint32_t kDefaultRowFlags = kHostFlagBit20;

// Whether a backed or style-mask property reads its setting as it is or negated.
enum class PluginSense { kDirect, kInverted };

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
