// The host's folder-item entry points. The resolver answers them for these names:
//
//   "REALFSRefFromFolderItem"       -> HostFSRefFromFolderItem
//   "REALFolderItemFromParentFSRef" -> HostFolderItemFromParentFSRef
//   "FolderItemFromFSSpec"          -> HostFolderItemFromFSSpec
//
// Each records its call on the host that is answering now (Host::current()).
// A folder item stands for a path, whether or not anything exists there.
#pragma once

#include "platform/platform.h"
#include "plugin/rb_records.h"

extern "C" {

// With no name record: the FSRef of the item itself, which must exist.
// With a name record: the FSRef of the item's parent directory (which must exist)
// and the item's last path component as UTF-16 in the record (cut to 255 units,
// never inside a surrogate pair; the rest of the record zeroed).
// Answers 1 on success, 0 otherwise (not a live folder item, nothing there).
unsigned char HostFSRefFromFolderItem(REALfolderItemStruct* item, FSRef* ref, HFSUniStr255* name);

// A new folder item (the caller gets one reference) for the parent's path + "/" +
// the name, or null for an invalid parent reference or a missing name record.
REALfolderItemStruct* HostFolderItemFromParentFSRef(const FSRef* parent, const HFSUniStr255* name);

// A new folder item (the caller gets one reference) for the path the FSSpec
// designates, or null when it designates nothing known.
REALfolderItemStruct* HostFolderItemFromFSSpec(const FSSpec* spec);

}  // extern "C"
