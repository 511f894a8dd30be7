// The stand-in's object model, shared by its parts (Foundation, AppKit, Core
// Foundation). Internal to the stand-in: the system never includes it; tests and
// the host simulator use control.h.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace standin {

// A class: a name, a superclass and the class methods that other parts may add at
// run time (the companion plugin part adds three to NSException).
struct Class;
typedef NSObjectRef (*ClassMethod)(Class* cls, NSObjectRef argument);

struct Class {
  std::string name;
  Class* superclass = nullptr;
  std::vector<std::string> instanceSelectors;   // what respondsToSelector: answers YES for
  std::map<std::string, ClassMethod> classMethods;
  PlatformObject* object = nullptr;             // the class object, for messages to the class

  bool isKindOf(const Class* other) const;      // this class or a subclass of it
  bool respondsToInstanceSelector(const std::string& selector) const;
};

// One message as an object received it: the selector and its arguments as text.
struct MessageRecord {
  std::string selector;
  std::string arguments;
};

}  // namespace standin

// Every stand-in object, toll-free NSObject and CFType alike.
struct PlatformObject {
  explicit PlatformObject(standin::Class* cls);
  virtual ~PlatformObject();
  PlatformObject(const PlatformObject&) = delete;
  PlatformObject& operator=(const PlatformObject&) = delete;

  virtual std::string description() const;

  standin::Class* isa;
  int32_t retainCount = 1;
  std::vector<standin::MessageRecord> messages;
};

namespace standin {

Class* classNamed(const std::string& name);  // null when unknown
Class* defineClass(const std::string& name, Class* superclass,
                   std::vector<std::string> instanceSelectors = {});

// Reference counting and the autorelease pool.
void retain(PlatformObject* object);
void release(PlatformObject* object);  // destroys the object at zero
void autorelease(PlatformObject* object);
int32_t liveObjectCount();             // objects made and not yet destroyed

// Every message send goes through here: logs the message on the receiver and
// raises an injected exception when one is due. Answers false for nil (then the
// caller answers zero and does nothing).
bool receive(PlatformObject* receiver, const char* selector, const std::string& arguments = "");

// Text of values as they appear in message logs.
std::string formatBool(PlatformBOOL value);
std::string formatFloat(float value);
std::string formatRect(const PlatformRect& rect);
std::string formatObject(const PlatformObject* object);

}  // namespace standin
