#include "plugin/module_rewrite.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bridge/host_entry.h"
#include "plugin/entry.h"
#include "plugin/legacy.h"
#include "plugin/startup_alloc.h"
#include "plugin/tables.h"

namespace {

// The last byte of the working buffer is never written by the scan or by a
// format that starts inside the buffer, so the buffer always holds a string.
constexpr size_t kLastByte = kDeclarationBufferSize - 1;

// Copies text into buffer up to the first character in stops (or the end),
// position for position, and answers that position. Characters at or beyond
// kLastByte are scanned but not copied.
size_t ScanInto(char* buffer, const char* text, const char* stops) {
  size_t i = 0;
  for (; text[i] != '\0' && strchr(stops, text[i]) == nullptr; ++i) {
    if (i < kLastByte) buffer[i] = text[i];
  }
  return i;
}

// Room for a format that starts at position i, keeping the last byte.
size_t RoomFrom(size_t i) { return i < kLastByte ? kLastByte - i : 0; }

}  // namespace

extern "C" char* AddClassParameter(const char* declaration, const char* className) {
  char buffer[kDeclarationBufferSize] = {};
  size_t i = ScanInto(buffer, declaration, " (");
  if (declaration[i] == '\0') {
    snprintf(buffer, sizeof buffer, "%s(extends ref as %s)", declaration, className);
  } else if (RoomFrom(i) > 0 && declaration[i] == ' ') {
    snprintf(buffer + i, RoomFrom(i), "(extends ref as %s)%s", className, declaration + i);
  } else if (RoomFrom(i) > 0) {
    snprintf(buffer + i, RoomFrom(i), "(extends ref as %s, %s", className, declaration + i + 1);
  }
  return StartupCopyString(buffer);
}

char* SetterDeclaration(const char* declaration, const char* className) {
  char* rewritten = AddClassParameter(declaration, className);
  if (rewritten == nullptr) return nullptr;

  char buffer[kDeclarationBufferSize] = {};
  bool placed = true;
  size_t j = ScanInto(buffer, rewritten, ")");
  if (rewritten[j] == ')') {
    snprintf(buffer + j, RoomFrom(j), ", assigns value%s)", rewritten + j + 1);
  } else {
    j = ScanInto(buffer, rewritten, " ");
    if (rewritten[j] == ' ') {
      snprintf(buffer + j, RoomFrom(j), "(assigns value%s)", rewritten + j);
    } else {
      placed = false;
    }
  }
  free(rewritten);
  return placed ? StartupCopyString(buffer) : nullptr;
}

namespace {

// A module definition with its method array and name, or null (nothing allocated
// is kept) when memory cannot be had or the array size is outside 1..0x7FFFFFFF.
REALmoduleDefinition* NewModule(const char* name, int64_t methodCount) {
  int64_t bytes = methodCount * static_cast<int64_t>(sizeof(REALmethodDefinition));
  if (bytes <= 0 || bytes > 0x7FFFFFFF) return nullptr;
  auto* module = static_cast<REALmoduleDefinition*>(StartupAlloc(1, sizeof(REALmoduleDefinition)));
  auto* methods = static_cast<REALmethodDefinition*>(
      StartupAlloc(static_cast<size_t>(methodCount), sizeof(REALmethodDefinition)));
  char* nameCopy = StartupCopyString(name);
  if (module == nullptr || methods == nullptr || nameCopy == nullptr) {
    free(module);
    free(methods);
    free(nameCopy);
    return nullptr;
  }
  module->version = CurrentREALControlVersion;
  module->name = nameCopy;
  module->methods = methods;
  return module;
}

// Appends one method made from row to the module; a method without a declaration
// is left out.
void AppendMethod(REALmoduleDefinition* module, const REALmethodDefinition& row, REALproc function,
                  const char* declaration) {
  if (declaration == nullptr) return;
  module->methods[module->methodCount++] = {function, nullptr, declaration, row.mFlags | kModuleMethodFlag,
                                            row.attributeCount, row.attributes};
}

}  // namespace

void BuildAndRegisterExtensionModule() {
  const REALclassDefinition& cls = windowsClass;
  if (cls.methodCount <= 0) return;

  char name[kModuleNameBufferSize] = {};
  snprintf(name, sizeof name, "%s%s%s", cls.name, gpartname, "ExtensionQVR");

  int64_t count = 0;
  for (int32_t r = 0; r < cls.methodCount; ++r) {
    count += (cls.methods[r].function != nullptr) + (cls.methods[r].setter != nullptr);
  }
  REALmoduleDefinition* module = NewModule(name, count);
  if (module == nullptr) return;

  for (int32_t r = 0; r < cls.methodCount; ++r) {
    const REALmethodDefinition& row = cls.methods[r];
    if (row.setter != nullptr) AppendMethod(module, row, row.setter, SetterDeclaration(row.declaration, cls.name));
    if (row.function != nullptr) AppendMethod(module, row, row.function, AddClassParameter(row.declaration, cls.name));
  }
  RegisterModuleDefinition(module);
}

void BuildAndRegisterGlobalsModule() {
  char name[kModuleNameBufferSize] = {};
  snprintf(name, sizeof name, "%s%s", gpartname, "GlobalsQVR");

  REALmoduleDefinition* module = NewModule(name, kGlobalMethodCount);
  if (module == nullptr) return;
  for (const REALmethodDefinition& row : globalMethods) AppendMethod(module, row, row.function, row.declaration);
  RegisterModuleDefinition(module);
}

void RegisterModuleDefinition(REALmoduleDefinition* module) {
  if (CurrentREALControlVersion >= 10) {
    REALRegisterModule(module);
  } else {
    RegisterLegacyModule(module);
  }
}
