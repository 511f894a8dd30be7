/*
 * Converts definition records to the shorter legacy layouts and registers them. Each conversion
 * fills a separate legacy record whose arrays are new copies with every element cut to its leading
 * bytes; names and the pointers inside elements are shared with the source. Once all arrays are
 * converted, the result is copied over the original record, which is registered from its own
 * address. The temporary record is then freed while its arrays stay in use. A failed allocation
 * gives the converted arrays back and skips registration.
 */
#include "plugin/legacy.h"

#include <cstring>

#include "bridge/host_entry.h"
#include "plugin/entry.h"
#include "plugin/startup_alloc.h"
#include "plugin/tables.h"

namespace {

// Element sizes, current and legacy, of the arrays the records point at.
constexpr size_t kPropertySize = sizeof(REALproperty),
                 kLegacyPropertySize = sizeof(REALpropertyLegacy);
constexpr size_t kMethodSize = sizeof(REALmethodDefinition),
                 kLegacyMethodSize = sizeof(REALmethodDefinitionLegacy);
constexpr size_t kEventSize = 16, kLegacyEventSize = 8;
constexpr size_t kConstantSize = 20, kLegacyConstantSize = 12;
constexpr size_t kStructureSize = 24, kLegacyStructureSize = 16;
constexpr size_t kEnumSize = 28, kLegacyEnumSize = 20;

// The arrays one record's conversion has allocated, so that a failure part way
// through gives all of them back.
struct ConvertedArrays {
  // Six slots match the most arrays one record converts: a class has properties, methods, events,
  // constants, shared properties and shared methods, a module has five. ConvertArray stores into
  // them without a bounds check, so a seventh array needs a larger list.
  void* blocks[6] = {};
  int used = 0;
  bool failed = false;
};

// The first legacySize bytes of each of the count elements of source, in a new
// zero-filled array; null for no elements (null or count <= 0) and on failure.
void* ConvertArray(ConvertedArrays& arrays, const void* source, int32_t count, size_t size,
                   size_t legacySize) {
  // An empty array is not a failure: null comes back with failed left false, and the record
  // carries a null pointer.
  if (source == nullptr || count <= 0) return nullptr;
  auto* target = static_cast<unsigned char*>(StartupAlloc(static_cast<size_t>(count), legacySize));
  if (target == nullptr) {
    // The failure is only noted here. The caller still tries its remaining arrays, and
    // KeepOrFreeArrays settles the outcome once at the end.
    arrays.failed = true;
    return nullptr;
  }
  arrays.blocks[arrays.used++] = target;
  const auto* from = static_cast<const unsigned char*>(source);
  // Source and target advance by different strides: for events, cut from 16 bytes to 8, element 2
  // is read at offset 32 and written at offset 16.
  for (int32_t i = 0; i < count; ++i) memcpy(target + i * legacySize, from + i * size, legacySize);
  return target;
}

// True when every conversion succeeded; otherwise the arrays made are given back.
bool KeepOrFreeArrays(ConvertedArrays& arrays) {
  if (!arrays.failed) return true;
  for (int k = 0; k < arrays.used; ++k) StartupFree(arrays.blocks[k]);
  return false;
}

// Fills legacy from the current class record; false when an array could not be
// converted (the arrays made so far are given back).
bool FillLegacyClass(const REALclassDefinition& from, REALclassDefinitionLegacy& to) {
  ConvertedArrays arrays;
  to.version = CurrentREALControlVersion;
  to.name = from.name;
  memcpy(to.words8to24, from.words8to24, sizeof to.words8to24);
  to.properties = static_cast<REALpropertyLegacy*>(ConvertArray(
      arrays, from.properties, from.propertyCount, kPropertySize, kLegacyPropertySize));
  to.propertyCount = from.propertyCount;
  to.methods = static_cast<REALmethodDefinitionLegacy*>(
      ConvertArray(arrays, from.methods, from.methodCount, kMethodSize, kLegacyMethodSize));
  to.methodCount = from.methodCount;
  to.events = ConvertArray(arrays, from.events, from.eventCount, kEventSize, kLegacyEventSize);
  to.eventCount = from.eventCount;
  memcpy(to.words52to60, from.words52to60, sizeof to.words52to60);
  to.words64to68[0] = to.words64to68[1] = 0;
  to.constants =
      ConvertArray(arrays, from.constants, from.constantCount, kConstantSize, kLegacyConstantSize);
  to.constantCount = from.constantCount;
  to.word80 = from.word80;
  to.sharedProperties = static_cast<REALpropertyLegacy*>(ConvertArray(
      arrays, from.sharedProperties, from.sharedPropertyCount, kPropertySize, kLegacyPropertySize));
  to.sharedPropertyCount = from.sharedPropertyCount;
  to.sharedMethods = static_cast<REALmethodDefinitionLegacy*>(ConvertArray(
      arrays, from.sharedMethods, from.sharedMethodCount, kMethodSize, kLegacyMethodSize));
  to.sharedMethodCount = from.sharedMethodCount;
  return KeepOrFreeArrays(arrays);
}

}  // namespace

extern "C" REALpropertyLegacy* FixProperties(REALproperty* properties, int32_t count) {
  // A single array needs no clean-up: if its allocation fails there is nothing to give back, so
  // the list is dropped and a non-null result belongs to the caller.
  ConvertedArrays arrays;
  return static_cast<REALpropertyLegacy*>(
      ConvertArray(arrays, properties, count, kPropertySize, kLegacyPropertySize));
}

extern "C" REALmoduleDefinitionLegacy* FixModule(REALmoduleDefinition* module) {
  auto* legacy =
      static_cast<REALmoduleDefinitionLegacy*>(StartupAlloc(1, sizeof(REALmoduleDefinitionLegacy)));
  if (legacy == nullptr) return nullptr;
  ConvertedArrays arrays;
  legacy->version = CurrentREALControlVersion;
  // The pointer is shared, not copied, so the name's text must outlive the legacy record.
  legacy->name = module->name;
  legacy->methods = static_cast<REALmethodDefinitionLegacy*>(
      ConvertArray(arrays, module->methods, module->methodCount, kMethodSize, kLegacyMethodSize));
  legacy->methodCount = module->methodCount;
  legacy->constants = ConvertArray(arrays, module->constants, module->constantCount, kConstantSize,
                                   kLegacyConstantSize);
  legacy->constantCount = module->constantCount;
  legacy->properties = static_cast<REALpropertyLegacy*>(ConvertArray(
      arrays, module->properties, module->propertyCount, kPropertySize, kLegacyPropertySize));
  legacy->propertyCount = module->propertyCount;
  legacy->structures = ConvertArray(arrays, module->structures, module->structureCount,
                                    kStructureSize, kLegacyStructureSize);
  legacy->structureCount = module->structureCount;
  legacy->enums =
      ConvertArray(arrays, module->enums, module->enumCount, kEnumSize, kLegacyEnumSize);
  legacy->enumCount = module->enumCount;
  if (!KeepOrFreeArrays(arrays)) {
    // KeepOrFreeArrays has already freed the arrays; the record itself is not in their list and
    // goes separately.
    StartupFree(legacy);
    return nullptr;
  }
  return legacy;
}

void RegisterLegacyWindowsClass() {
  auto* legacy =
      static_cast<REALclassDefinitionLegacy*>(StartupAlloc(1, sizeof(REALclassDefinitionLegacy)));
  if (legacy == nullptr) return;
  if (FillLegacyClass(windowsClass, *legacy)) {
    // The assertion keeps the copy inside windowsClass. Afterwards the variable holds the legacy
    // layout under its current type, so reading it through REALclassDefinition, or converting it a
    // second time, would misread its fields.
    static_assert(sizeof(REALclassDefinitionLegacy) <= sizeof(REALclassDefinition));
    memcpy(&windowsClass, legacy, sizeof(REALclassDefinitionLegacy));
    REALRegisterClassExtension(&windowsClass);
  }
  // Frees the temporary record alone. After a successful copy windowsClass points at the converted
  // arrays, so they must stay allocated.
  StartupFree(legacy);
}

void RegisterLegacyModule(REALmoduleDefinition* module) {
  REALmoduleDefinitionLegacy* legacy = FixModule(module);
  if (legacy == nullptr) return;
  static_assert(sizeof(REALmoduleDefinitionLegacy) <= sizeof(REALmoduleDefinition));
  // Until this copy module is unchanged, since FixModule writes only to its own allocation; from
  // here its array pointers lead to the converted arrays.
  memcpy(module, legacy, sizeof(REALmoduleDefinitionLegacy));
  REALRegisterModule(module);
  StartupFree(legacy);
}
