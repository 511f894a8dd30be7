#include "bridge/host_entry.h"

REALResolver gResolver = nullptr;  // C linkage from its declaration

namespace {

// The lookup rule: a null cache entry asks the resolver, and the answer (null
// included) is stored as it came.
template <typename Fn>
inline Fn Bind(Fn& cached, const char* name) {
  if (cached == nullptr && gResolver != nullptr) {
    cached = reinterpret_cast<Fn>(gResolver(name));
  }
  return cached;
}

typedef void (*RegisterModuleProc)(REALmoduleDefinition*);
typedef void (*RegisterClassExtensionProc)(REALclassDefinition*);
typedef void (*RegisterMethodProc)(REALmethodDefinition*);
typedef unsigned char (*GetPropValueProc)(REALobject, const char*, int32_t*);
typedef void (*ObjectProc)(REALobject);
typedef unsigned char (*FSRefFromFolderItemProc)(REALfolderItemStruct*, FSRef*, HFSUniStr255*);
typedef REALfolderItemStruct* (*FolderItemFromParentFSRefProc)(const FSRef*, const HFSUniStr255*);
typedef REALfolderItemStruct* (*FolderItemFromFSSpecProc)(const FSSpec*);

RegisterModuleProc pRegisterModule = nullptr;
RegisterClassExtensionProc pRegisterClassExtension = nullptr;
RegisterMethodProc pRuntimeRegisterMethod = nullptr;
GetPropValueProc pGetPropValue = nullptr;
ObjectProc pRaiseException = nullptr;
ObjectProc pUnlockObject = nullptr;
FSRefFromFolderItemProc pFSRefFromFolderItem = nullptr;
FolderItemFromParentFSRefProc pFolderItemFromParentFSRef = nullptr;
FolderItemFromFSSpecProc pFolderItemFromFSSpec = nullptr;

}  // namespace

extern "C" {

void REALRegisterModule(REALmoduleDefinition* module) {
  if (auto fn = Bind(pRegisterModule, "PluginRegisterModule")) fn(module);
}

void REALRegisterClassExtension(REALclassDefinition* definition) {
  if (auto fn = Bind(pRegisterClassExtension, "PluginRegisterClassExtension")) fn(definition);
}

void REALRegisterMethod(REALmethodDefinition* method) {
  if (auto fn = Bind(pRuntimeRegisterMethod, "PluginRegisterMethod")) fn(method);
}

bool REALGetPropValueInt32(REALobject object, const char* propName, int32_t* value) {
  if (auto fn = Bind(pGetPropValue, "REALGetPropValueInt")) return fn(object, propName, value) != 0;
  return false;
}

void REALRaiseException(REALobject exception) {
  if (auto fn = Bind(pRaiseException, "RuntimeRaiseException")) fn(exception);
}

void REALUnlockObject(REALobject object) {
  if (auto fn = Bind(pUnlockObject, "REALUnlockObject")) fn(object);
}

bool REALFSRefFromFolderItem(REALfolderItemStruct* item, FSRef* ref, HFSUniStr255* name) {
  if (auto fn = Bind(pFSRefFromFolderItem, "REALFSRefFromFolderItem")) return fn(item, ref, name) != 0;
  return false;
}

REALfolderItemStruct* REALFolderItemFromParentFSRef(const FSRef* parent, const HFSUniStr255* name) {
  if (auto fn = Bind(pFolderItemFromParentFSRef, "REALFolderItemFromParentFSRef")) return fn(parent, name);
  return nullptr;
}

REALfolderItemStruct* REALFolderItemFromFSSpec(const FSSpec* spec) {
  if (auto fn = Bind(pFolderItemFromFSSpec, "FolderItemFromFSSpec")) return fn(spec);
  return nullptr;
}

}  // extern "C"
