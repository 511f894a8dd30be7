// The legacy record layouts that hosts of record version 9 read: every record and
// array element keeps its leading fields and loses its trailing ones.
#pragma once

#include "plugin/rb_records.h"

extern "C" {

// The properties in the 40-byte legacy layout, newly allocated; null when the
// array is null, the count is 0 or less, or no memory can be had.
REALpropertyLegacy* FixProperties(REALproperty* properties, int32_t count);

// A newly allocated 48-byte legacy copy of module (arrays converted, version the
// current record version); null when memory for it or one of its arrays cannot
// be had.
REALmoduleDefinitionLegacy* FixModule(REALmoduleDefinition* module);

}  // extern "C"

// Converts windowsClass in place to the legacy class layout and registers it.
// When memory cannot be had, windowsClass stays as it was and nothing is registered.
void RegisterLegacyWindowsClass();

// Converts module in place to the legacy module layout and registers it. When
// memory cannot be had, nothing is registered.
void RegisterLegacyModule(REALmoduleDefinition* module);
