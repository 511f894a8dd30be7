// The style-mask bit of an S row (plugin/window_entries.def), found by the row's
// getter, for a function that reads the same bit as one of those entries: the bit
// is written once, in its row.
#pragma once

#include <cstdint>

#include "plugin/plugin_functions.h"

// For a getter that is no S row's, a use does not compile.
template <char (*Getter)(REALwindow)>
struct StyleMaskBitOfRow {
  static_assert(Getter == nullptr, "this getter is no S row's (plugin/window_entries.def)");
};

#define S(declaration, getter, setter, bit, sense) \
  template <>                                      \
  struct StyleMaskBitOfRow<&getter> {              \
    static constexpr uint32_t value = bit;         \
  };
#include "plugin/window_entries.def"

template <char (*Getter)(REALwindow)>
constexpr uint32_t kStyleMaskBitOf = StyleMaskBitOfRow<Getter>::value;
