// The exception runtime's raise (see objc/objc.h); @try and @catch compile to
// its other functions.
#pragma once

#include <objc/objc.h>

#if defined(__cplusplus)
extern "C" {
#endif
void objc_exception_throw(id exception);
#if defined(__cplusplus)
}
#endif
