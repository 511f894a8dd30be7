// The host's definition records, in the layouts the host reads on 32-bit Intel.
//
// Every field is 32 bits wide and every pointer a 32-bit address; the static
// assertions below pin each size and offset that the host relies on, so that a
// change of compiler or flags that moves a field fails the build instead of the host.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Opaque host handles. The host passes them in and takes them back; the system
// never looks inside.
struct REALobjectStruct;
struct REALwindowStruct;
struct REALfolderItemStruct;
struct REALstringStruct;
typedef REALobjectStruct* REALobject;
typedef REALwindowStruct* REALwindow;
typedef REALfolderItemStruct* REALfolderItem;
typedef REALstringStruct* REALstring;

// The host's entry-point resolver, handed to REALPluginMain: the entry point of
// that name, or null when the host has none.
typedef void* (*REALResolver)(const char* entryName);

typedef void (*REALproc)(void);

// One method or property row (24 bytes).
struct REALmethodDefinition {
  REALproc function;        // the method, or the getter of a property
  REALproc setter;          // the setter of a property, or null
  const char* declaration;  // the declaration in the host language
  uint32_t mFlags;
  uint32_t attributeCount;
  void* attributes;
};

// Property record (48 bytes). The system defines no properties of its own; the
// fields are kept as words so that the legacy conversion can copy their leading part.
struct REALproperty {
  uint32_t fields[12];
};

// Class definition (29 fields, 116 bytes).
struct REALclassDefinition {
  int32_t version;
  const char* name;
  uint32_t words8to24[5];
  REALproperty* properties;
  int32_t propertyCount;
  REALmethodDefinition* methods;
  int32_t methodCount;
  void* events;  // array of 16-byte records
  int32_t eventCount;
  uint32_t words52to60[3];
  uint32_t words64to68[2];
  void* constants;  // array of 20-byte records
  int32_t constantCount;
  uint32_t word80;
  REALproperty* sharedProperties;
  int32_t sharedPropertyCount;
  REALmethodDefinition* sharedMethods;  // 24-byte records, converted like method rows
  int32_t sharedMethodCount;
  uint32_t words100to112[4];
};

// Module definition (24 fields, 96 bytes).
struct REALmoduleDefinition {
  int32_t version;
  const char* name;
  REALmethodDefinition* methods;
  int32_t methodCount;
  void* constants;  // array of 20-byte records
  int32_t constantCount;
  REALproperty* properties;
  int32_t propertyCount;
  void* structures;  // array of 24-byte records
  int32_t structureCount;
  void* enums;  // array of 28-byte records
  int32_t enumCount;
  uint32_t words48to92[12];
};

// ---- Legacy layouts, read by hosts of record version 9 ----

// Legacy method row (16 bytes): the first four fields of the current row.
struct REALmethodDefinitionLegacy {
  REALproc function;
  REALproc setter;
  const char* declaration;
  uint32_t mFlags;
};

// Legacy property record (40 bytes): the first ten words of the current one.
struct REALpropertyLegacy {
  uint32_t fields[10];
};

// Legacy class definition (25 fields, 100 bytes).
struct REALclassDefinitionLegacy {
  int32_t version;
  const char* name;
  uint32_t words8to24[5];
  REALpropertyLegacy* properties;
  int32_t propertyCount;
  REALmethodDefinitionLegacy* methods;
  int32_t methodCount;
  void* events;  // array of 8-byte records
  int32_t eventCount;
  uint32_t words52to60[3];
  uint32_t words64to68[2];
  void* constants;  // array of 12-byte records
  int32_t constantCount;
  uint32_t word80;
  REALpropertyLegacy* sharedProperties;
  int32_t sharedPropertyCount;
  REALmethodDefinitionLegacy* sharedMethods;  // 16-byte records
  int32_t sharedMethodCount;
};

// Legacy module definition (12 fields, 48 bytes).
struct REALmoduleDefinitionLegacy {
  int32_t version;
  const char* name;
  REALmethodDefinitionLegacy* methods;
  int32_t methodCount;
  void* constants;  // array of 12-byte records
  int32_t constantCount;
  REALpropertyLegacy* properties;
  int32_t propertyCount;
  void* structures;  // array of 16-byte records
  int32_t structureCount;
  void* enums;  // array of 20-byte records
  int32_t enumCount;
};

}  // extern "C"

static_assert(sizeof(void*) == 4, "the host records are 32-bit layouts");

static_assert(sizeof(REALmethodDefinition) == 24);
static_assert(offsetof(REALmethodDefinition, function) == 0);
static_assert(offsetof(REALmethodDefinition, setter) == 4);
static_assert(offsetof(REALmethodDefinition, declaration) == 8);
static_assert(offsetof(REALmethodDefinition, mFlags) == 12);
static_assert(offsetof(REALmethodDefinition, attributeCount) == 16);
static_assert(offsetof(REALmethodDefinition, attributes) == 20);

static_assert(sizeof(REALproperty) == 48);

static_assert(sizeof(REALclassDefinition) == 116);
static_assert(offsetof(REALclassDefinition, version) == 0);
static_assert(offsetof(REALclassDefinition, name) == 4);
static_assert(offsetof(REALclassDefinition, words8to24) == 8);
static_assert(offsetof(REALclassDefinition, properties) == 28);
static_assert(offsetof(REALclassDefinition, propertyCount) == 32);
static_assert(offsetof(REALclassDefinition, methods) == 36);
static_assert(offsetof(REALclassDefinition, methodCount) == 40);
static_assert(offsetof(REALclassDefinition, events) == 44);
static_assert(offsetof(REALclassDefinition, eventCount) == 48);
static_assert(offsetof(REALclassDefinition, words52to60) == 52);
static_assert(offsetof(REALclassDefinition, words64to68) == 64);
static_assert(offsetof(REALclassDefinition, constants) == 72);
static_assert(offsetof(REALclassDefinition, constantCount) == 76);
static_assert(offsetof(REALclassDefinition, word80) == 80);
static_assert(offsetof(REALclassDefinition, sharedProperties) == 84);
static_assert(offsetof(REALclassDefinition, sharedPropertyCount) == 88);
static_assert(offsetof(REALclassDefinition, sharedMethods) == 92);
static_assert(offsetof(REALclassDefinition, sharedMethodCount) == 96);
static_assert(offsetof(REALclassDefinition, words100to112) == 100);

static_assert(sizeof(REALmoduleDefinition) == 96);
static_assert(offsetof(REALmoduleDefinition, version) == 0);
static_assert(offsetof(REALmoduleDefinition, name) == 4);
static_assert(offsetof(REALmoduleDefinition, methods) == 8);
static_assert(offsetof(REALmoduleDefinition, methodCount) == 12);
static_assert(offsetof(REALmoduleDefinition, constants) == 16);
static_assert(offsetof(REALmoduleDefinition, constantCount) == 20);
static_assert(offsetof(REALmoduleDefinition, properties) == 24);
static_assert(offsetof(REALmoduleDefinition, propertyCount) == 28);
static_assert(offsetof(REALmoduleDefinition, structures) == 32);
static_assert(offsetof(REALmoduleDefinition, structureCount) == 36);
static_assert(offsetof(REALmoduleDefinition, enums) == 40);
static_assert(offsetof(REALmoduleDefinition, enumCount) == 44);

static_assert(sizeof(REALmethodDefinitionLegacy) == 16);
static_assert(offsetof(REALmethodDefinitionLegacy, mFlags) == 12);
static_assert(sizeof(REALpropertyLegacy) == 40);

static_assert(sizeof(REALclassDefinitionLegacy) == 100);
static_assert(offsetof(REALclassDefinitionLegacy, properties) == 28);
static_assert(offsetof(REALclassDefinitionLegacy, methods) == 36);
static_assert(offsetof(REALclassDefinitionLegacy, methodCount) == 40);
static_assert(offsetof(REALclassDefinitionLegacy, events) == 44);
static_assert(offsetof(REALclassDefinitionLegacy, words64to68) == 64);
static_assert(offsetof(REALclassDefinitionLegacy, constants) == 72);
static_assert(offsetof(REALclassDefinitionLegacy, word80) == 80);
static_assert(offsetof(REALclassDefinitionLegacy, sharedProperties) == 84);
static_assert(offsetof(REALclassDefinitionLegacy, sharedMethods) == 92);
static_assert(offsetof(REALclassDefinitionLegacy, sharedMethodCount) == 96);

static_assert(sizeof(REALmoduleDefinitionLegacy) == 48);
static_assert(offsetof(REALmoduleDefinitionLegacy, methods) == 8);
static_assert(offsetof(REALmoduleDefinitionLegacy, constants) == 16);
static_assert(offsetof(REALmoduleDefinitionLegacy, properties) == 24);
static_assert(offsetof(REALmoduleDefinitionLegacy, structures) == 32);
static_assert(offsetof(REALmoduleDefinitionLegacy, enums) == 40);
static_assert(offsetof(REALmoduleDefinitionLegacy, enumCount) == 44);
