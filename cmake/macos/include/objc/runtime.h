// The runtime functions the Cocoa backend calls (see objc/objc.h).
#pragma once

#include <objc/objc.h>

#if defined(__cplusplus)
extern "C" {
#endif
SEL sel_registerName(const char* name);
#if defined(__cplusplus)
}
#endif
