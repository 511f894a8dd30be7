// The host's entry points, reached through the resolver that the host hands to
// REALPluginMain. Each lazily bound entry point has one wrapper and one cached
// pointer: looked up at first use, null stored as it came (and so looked up again
// at the next use), and once found called directly for the life of the process.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "plugin/rb_records.h"

extern "C" {

// Stored by REALPluginMain before anything else; never changed afterwards.
extern REALResolver gResolver;

// Registration (start-up only).
void REALRegisterModule(REALmoduleDefinition* module);
void REALRegisterClassExtension(REALclassDefinition* definition);
void REALRegisterMethod(REALmethodDefinition* method);

// "REALGetPropValueInt": false when the host lacks it.
bool REALGetPropValueInt32(REALobject object, const char* propName, int32_t* value);
// "RuntimeRaiseException": skipped when the host lacks it.
void REALRaiseException(REALobject exception);
// "REALUnlockObject": skipped when the host lacks it.
void REALUnlockObject(REALobject object);

// Folder items (false / null when the host lacks them).
bool REALFSRefFromFolderItem(REALfolderItemStruct* item, FSRef* ref, HFSUniStr255* name);
REALfolderItemStruct* REALFolderItemFromParentFSRef(const FSRef* parent, const HFSUniStr255* name);
REALfolderItemStruct* REALFolderItemFromFSSpec(const FSSpec* spec);

}  // extern "C"
