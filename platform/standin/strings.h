// Strings and URLs of the stand-in, shared by its Foundation and Core Foundation
// parts. An NSString is toll-free the same object as a CFString, an NSURL the same
// object as a CFURL. Internal to the stand-in.
#pragma once

#include <string>

#include "platform/control.h"  // utf16, utf8
#include "platform/standin/object.h"

// NSString / CFString: UTF-16 code units, as the platform keeps them.
struct StringObject : PlatformString {
  StringObject(platform_control::Class* cls, std::u16string text)
      : PlatformString(cls), units(std::move(text)) {}
  std::string description() const override;  // the text as UTF-8
  std::u16string units;
};

// NSURL / CFURL: a file URL, kept as its POSIX path (UTF-8).
struct URLObject : PlatformURL {
  URLObject(platform_control::Class* cls, std::string filePath)
      : PlatformURL(cls), path(std::move(filePath)) {}
  std::string description() const override;  // "file://" + path
  std::string path;
};

namespace platform_control {

Class* stringClass();  // NSString (CFString)
Class* urlClass();     // NSURL (CFURL)

// New objects with a retain count of 1 (the caller owns them; not autoreleased).
StringObject* newString(std::u16string units);
StringObject* newStringUTF8(const std::string& utf8);
URLObject* newURL(std::string path);

// The object as a string or URL, or null when it is nil or of another class.
StringObject* asString(const void* object);
URLObject* asURL(const void* object);

// The object a Core Foundation function was called with. Core Foundation takes no
// null object and the platform crashes on one, so on a null this stops the process
// with "FUNCTION: called with a null object" on standard error: a caller's missing
// null check shows instead of an answer of null.
PlatformObject* checkedCF(const void* object, const char* function);

}  // namespace platform_control
