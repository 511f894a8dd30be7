// The runtime's message senders (see objc/objc.h). The compiler emits the calls to
// them for every message; declared here, in their old prototypes (the ones the
// compiler itself assumes), so that the objects' imports of them have a header.
#pragma once

#include <objc/objc.h>

#if defined(__cplusplus)
extern "C" {
#endif
id objc_msgSend(id self, SEL op, ...);
void objc_msgSend_stret(id self, SEL op, ...);    // structure results
double objc_msgSend_fpret(id self, SEL op, ...);  // floating-point results on 32-bit Intel
#if defined(__cplusplus)
}
#endif
