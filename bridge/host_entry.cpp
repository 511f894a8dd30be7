#include "bridge/host_entry.h"

REALResolver gResolver = nullptr;  // C linkage from its declaration

namespace {

// The lookup rule: a null cache entry asks the resolver, and the answer (null
// included) is stored as it came. The question is kept out of line, so that a
// bound entry point costs its wrapper one load, one test and a tail call.
template <typename Fn>
__attribute__((noinline)) Fn Resolve(Fn& cached, const char* name) {
  if (gResolver != nullptr) cached = reinterpret_cast<Fn>(gResolver(name));
  return cached;
}

template <typename Fn>
inline Fn Bind(Fn& cached, const char* name) {
  Fn fn = cached;
  if (__builtin_expect(fn == nullptr, 0)) fn = Resolve(cached, name);
  return fn;
}

typedef void (*RegisterModuleProc)(REALmoduleDefinition*);
typedef void (*RegisterClassExtensionProc)(REALclassDefinition*);
typedef void (*RegisterMethodProc)(REALmethodDefinition*);
typedef void (*ObjectProc)(REALobject);
typedef RBBoolean (*FSRefFromFolderItemProc)(REALfolderItemStruct*, FSRef*, HFSUniStr255*);
typedef REALfolderItemStruct* (*FolderItemFromParentFSRefProc)(const FSRef*, const HFSUniStr255*);
typedef REALfolderItemStruct* (*FolderItemFromFSSpecProc)(const FSSpec*);

RegisterModuleProc pRegisterModule = nullptr;
RegisterClassExtensionProc pRegisterClassExtension = nullptr;
RegisterMethodProc pRuntimeRegisterMethod = nullptr;
ObjectProc pRaiseException = nullptr;
ObjectProc pUnlockObject = nullptr;
FSRefFromFolderItemProc pFSRefFromFolderItem = nullptr;
FolderItemFromParentFSRefProc pFolderItemFromParentFSRef = nullptr;
FolderItemFromFSSpecProc pFolderItemFromFSSpec = nullptr;

}  // namespace

host_entry::GetPropValueProc host_entry::pGetPropValue = nullptr;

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

RBBoolean REALGetPropValueInt32(REALobject object, const char* propName, int32_t* value) {
  if (auto fn = Bind(host_entry::pGetPropValue, "REALGetPropValueInt")) return fn(object, propName, value);
  return 0;
}

void REALRaiseException(REALobject exception) {
  if (auto fn = Bind(pRaiseException, "RuntimeRaiseException")) fn(exception);
}

void REALUnlockObject(REALobject object) {
  if (auto fn = Bind(pUnlockObject, "REALUnlockObject")) fn(object);
}

RBBoolean REALFSRefFromFolderItem(REALfolderItemStruct* item, FSRef* ref, HFSUniStr255* name) {
  if (auto fn = Bind(pFSRefFromFolderItem, "REALFSRefFromFolderItem")) return fn(item, ref, name);
  return 0;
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
