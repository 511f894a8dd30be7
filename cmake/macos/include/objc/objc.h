// The Objective-C runtime's basic types for 32-bit Intel macOS, declared from its
// public interface for the Mach-O check (scripts/macho-check.sh); a Mac build uses
// the system's own headers.
#pragma once

typedef struct objc_class* Class;
struct objc_object {
  Class isa;
};
typedef struct objc_object* id;
typedef struct objc_selector* SEL;
typedef signed char BOOL;
#define YES ((BOOL)1)
#define NO ((BOOL)0)
#if defined(__cplusplus)
#define nil nullptr
#else
#define nil ((void*)0)
#endif
