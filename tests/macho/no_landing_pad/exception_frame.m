// The exception frame itself, compiled without -fexceptions: its @try then has no
// landing pad, and a C++ exception passing through leaves the frame on the
// thread's list.
#include "platform/cocoa/exception_frame.m"
