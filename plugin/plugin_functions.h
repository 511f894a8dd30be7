// Every function that a row of the definition tables (plugin/global_entries.def,
// plugin/window_entries.def) points at, declared from its row: a method with its
// row's signature, a property's getter answering its type and its setter taking
// it, a Boolean property's getter and setter on the host's Boolean byte. C linkage keeps each
// function's plain name in the plugin's symbol table. The host calls them directly, with the host
// Window handle first for the Window extension entries.
#pragma once

#include <cstdint>

#include "plugin/rb_records.h"
#include "plugin/tables.h"

// A function type written as it is, so that a row's signature declares a function.
template <typename Signature>
using PluginFunction = Signature;

#define PLUGIN_DECLARE_METHOD(flags, declaration, function, signature) \
  PluginFunction<signature> function;
#define PLUGIN_DECLARE_PROPERTY(flags, declaration, getter, setter, type) \
  PluginFunction<type(REALwindow)> getter;                                \
  PluginFunction<void(REALwindow, type)> setter;

// A Boolean property (B, S, F) is declared as the property of type char it is.
extern "C" {

#define M PLUGIN_DECLARE_METHOD
#include "plugin/global_entries.def"

#define M PLUGIN_DECLARE_METHOD
#define P PLUGIN_DECLARE_PROPERTY
#include "plugin/window_entries.def"

}  // extern "C"

#undef PLUGIN_DECLARE_METHOD
#undef PLUGIN_DECLARE_PROPERTY
