// The exception runtime of the fragile ABI (see objc/objc.h): @throw compiles to
// objc_exception_throw, and @try/@catch to a frame that objc_exception_try_enter
// records and _setjmp saves, objc_exception_extract reads the raised object from,
// objc_exception_match tests it against a @catch's class, and
// objc_exception_try_exit removes.
#pragma once

#include <objc/objc.h>

#if defined(__cplusplus)
extern "C" {
#endif
void objc_exception_throw(id exception);
void objc_exception_try_enter(void* localExceptionData);
void objc_exception_try_exit(void* localExceptionData);
id objc_exception_extract(void* localExceptionData);
// Nonzero when the exception is an instance of the class or of a subclass.
int objc_exception_match(Class exceptionClass, id exception);
#if defined(__cplusplus)
}
#endif
