// The File Manager's object references over the real file system, shared by the
// stand-in and the Cocoa backend: plain C++, paths, FSRef bytes and stat only.
//
// An FSRef holds a magic word, the id of the object's canonical path in a
// process-wide registry, and the device and inode numbers the object had when the
// reference was made; each use checks that the path still names that same object.
// An all-zero FSRef (or any other without the magic) is invalid.
//
// An FSSpec made here carries the registry id of the object itself in parID (with
// a fixed vRefNum), so that the host's side can map it back to the path; its Pascal
// name is the object's name in UTF-8, cut to 63 bytes.
//
// The host's side of the registry (platform_control::fsRefForPath, pathForFSRef and
// pathForFSSpec of platform/control.h) is defined here too.
#pragma once

#include <string>

#include "platform/platform.h"

namespace fsref {

// The UTF-16 code units of a name given in UTF-8, as the backend's strings have it.
using NameUnits = std::u16string (*)(const std::string& utf8);

// FSGetCatalogInfo over the registry; the name is converted by nameUnits and cut
// to 255 units without splitting a surrogate pair.
OSErr catalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                  HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef, NameUnits nameUnits);

}  // namespace fsref
