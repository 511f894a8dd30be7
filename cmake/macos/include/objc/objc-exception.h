// The exception runtime's raise and catch test (see objc/objc.h); @try and @catch
// compile to its other functions.
#pragma once

#include <objc/objc.h>

#if defined(__cplusplus)
extern "C" {
#endif
void objc_exception_throw(id exception);
// Nonzero when the exception is an instance of the class or of a subclass.
int objc_exception_match(Class exceptionClass, id exception);
#if defined(__cplusplus)
}
#endif
