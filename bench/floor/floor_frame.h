// The floor frame's two functions, exported from a library of their own (see
// floor_frame.cpp); every other name in it is hidden, as in the system's library.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "plugin/rb_records.h"

extern "C" {

typedef unsigned char (*GetPropValueFn)(REALobject, const char*, int32_t*);

// The host's "REALGetPropValueInt", bound once before any call.
__attribute__((visibility("default"))) void FloorBind(GetPropValueFn getPropValue);
// The window's style mask read inside the frame: the bare work, framed.
__attribute__((visibility("default"))) PlatformUInteger FloorGuardedStyleMask(REALobject window);

}  // extern "C"
