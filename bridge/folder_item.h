// Conversion between host folder items and POSIX path strings, through the File
// Manager references that the host's entry points speak. An item that does not
// exist is described as its existing parent directory plus its name, and that name
// is normalised to canonical decomposition (form D) on its way across.
#pragma once

#include "platform/platform.h"
#include "plugin/rb_records.h"

extern "C" {

// The item's POSIX path (autoreleased), or nil for a null item or one that gives
// no path.
NSStringRef NewNSStringPath(REALfolderItemStruct* item);

// The host's folder item for the path, exactly as the host answered it (neither
// locked nor unlocked here), or null for a nil path or one that gives no item.
REALfolderItemStruct* NSStringRBFile(NSStringRef path);

}  // extern "C"
