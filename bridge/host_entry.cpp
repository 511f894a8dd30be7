#include "bridge/host_entry.h"

REALResolver gResolver = nullptr;  // C linkage from its declaration

namespace {

// The lookup rule: a null cache entry asks the resolver, and the answer (null
// included) is stored as it came. The question is kept out of line.
template <typename Fn>
__attribute__((noinline)) Fn Resolve(Fn& cached, const char* name) {
  if (gResolver != nullptr) cached = reinterpret_cast<Fn>(gResolver(name));
  return cached;
}

// Calls an entry point not bound yet, or answers the fallback when the host
// lacks it.
template <typename R, typename... Args>
__attribute__((noinline)) R CallUnbound(R (*&cached)(Args...), const char* name, R fallback,
                                        Args... args) {
  if (auto fn = Resolve(cached, name)) return fn(args...);
  return fallback;
}

template <typename... Args>
__attribute__((noinline)) void CallUnbound(void (*&cached)(Args...), const char* name,
                                           Args... args) {
  if (auto fn = Resolve(cached, name)) fn(args...);
}

// Calls the entry point by the lookup rule. Once bound, the wrapper is one load,
// one test and a tail call.
template <typename R, typename... Args>
inline R Call(R (*&cached)(Args...), const char* name, R fallback, Args... args) {
  if (auto fn = cached) return fn(args...);
  return CallUnbound(cached, name, fallback, args...);
}

template <typename... Args>
inline void Call(void (*&cached)(Args...), const char* name, Args... args) {
  if (auto fn = cached) return fn(args...);
  CallUnbound(cached, name, args...);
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

// What pGetPropValue holds until "REALGetPropValueInt" is bound: asks the
// resolver, keeps a non-null answer in its place and calls it.
RBBoolean BindGetPropValue(REALobject object, const char* propName, int32_t* value) {
  host_entry::GetPropValueProc fn = nullptr;
  if (gResolver != nullptr)
    fn = reinterpret_cast<host_entry::GetPropValueProc>(gResolver("REALGetPropValueInt"));
  if (fn == nullptr) return 0;
  host_entry::pGetPropValue = fn;
  return fn(object, propName, value);
}

}  // namespace

host_entry::GetPropValueProc host_entry::pGetPropValue = BindGetPropValue;

extern "C" {

void REALRegisterModule(REALmoduleDefinition* module) {
  Call(pRegisterModule, "PluginRegisterModule", module);
}

void REALRegisterClassExtension(REALclassDefinition* definition) {
  Call(pRegisterClassExtension, "PluginRegisterClassExtension", definition);
}

void REALRegisterMethod(REALmethodDefinition* method) {
  Call(pRuntimeRegisterMethod, "PluginRegisterMethod", method);
}

RBBoolean REALGetPropValueInt32(REALobject object, const char* propName, int32_t* value) {
  return host_entry::pGetPropValue(object, propName, value);
}

void REALRaiseException(REALobject exception) {
  Call(pRaiseException, "RuntimeRaiseException", exception);
}

void REALUnlockObject(REALobject object) { Call(pUnlockObject, "REALUnlockObject", object); }

RBBoolean REALFSRefFromFolderItem(REALfolderItemStruct* item, FSRef* ref, HFSUniStr255* name) {
  return Call(pFSRefFromFolderItem, "REALFSRefFromFolderItem", RBBoolean{0}, item, ref, name);
}

REALfolderItemStruct* REALFolderItemFromParentFSRef(const FSRef* parent, const HFSUniStr255* name) {
  return Call(pFolderItemFromParentFSRef, "REALFolderItemFromParentFSRef",
              static_cast<REALfolderItemStruct*>(nullptr), parent, name);
}

REALfolderItemStruct* REALFolderItemFromFSSpec(const FSSpec* spec) {
  return Call(pFolderItemFromFSSpec, "FolderItemFromFSSpec",
              static_cast<REALfolderItemStruct*>(nullptr), spec);
}

}  // extern "C"
