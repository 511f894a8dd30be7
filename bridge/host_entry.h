// The host's entry points, reached through the resolver that the host hands to
// REALPluginMain. Each lazily bound entry point has one wrapper and one cached
// pointer: looked up at first use, null stored as it came (and so looked up again
// at the next use), and once found called directly for the life of the process.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "plugin/rb_records.h"

// A host Boolean as the host's entry points answer it: one byte, 0 false.
typedef unsigned char RBBoolean;

// The cached pointers of the entry points whose fast path is inlined below. Such
// a pointer is never null: until the entry point is bound it holds a binder that
// asks the resolver by the same rule (an answer of null is not kept, so the next
// use asks again) and calls what it was answered, so the caller's call is one
// load and one indirect call whether bound or not.
namespace host_entry {
typedef RBBoolean (*GetPropValueProc)(REALobject, const char*, int32_t*);
extern GetPropValueProc pGetPropValue
    __attribute__((visibility("hidden")));  // one load when inlined
}  // namespace host_entry

extern "C" {

// Stored by REALPluginMain before anything else; never changed afterwards.
extern REALResolver gResolver;

// Registration (start-up only).
void REALRegisterModule(REALmoduleDefinition* module);
void REALRegisterClassExtension(REALclassDefinition* definition);
void REALRegisterMethod(REALmethodDefinition* method);

// "REALGetPropValueInt": the host Boolean as the host answered it (0 false, any
// other value true); 0 when the host lacks it.
RBBoolean REALGetPropValueInt32(REALobject object, const char* propName, int32_t* value);
// "RuntimeRaiseException": skipped when the host lacks it.
void REALRaiseException(REALobject exception);
// "REALUnlockObject": skipped when the host lacks it.
void REALUnlockObject(REALobject object);

// Folder items (a host Boolean of 0 / null when the host lacks them).
RBBoolean REALFSRefFromFolderItem(REALfolderItemStruct* item, FSRef* ref, HFSUniStr255* name);
REALfolderItemStruct* REALFolderItemFromParentFSRef(const FSRef* parent, const HFSUniStr255* name);
REALfolderItemStruct* REALFolderItemFromFSSpec(const FSSpec* spec);

}  // extern "C"

// REALGetPropValueInt32 where the hot path calls it: one load and one indirect
// call in the caller.
inline RBBoolean REALGetPropValueInt32Inline(REALobject object, const char* propName,
                                             int32_t* value) {
  return host_entry::pGetPropValue(object, propName, value);
}
