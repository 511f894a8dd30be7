// The File Manager of the stand-in, over the real file system. The references
// themselves and their registry are shared with the Cocoa backend
// (platform/common/fsref_registry.h).
#include <optional>
#include <string>

#include "platform/common/fsref_registry.h"
#include "platform/platform.h"
#include "platform/control.h"
#include "platform/standin/strings.h"

extern "C" {

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef, const FSRef* ref) {
  std::optional<std::string> path = platform_control::pathForFSRef(ref);
  if (!path) return nullptr;
  return PlatformCFURL(platform_control::newURL(*path));
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* ref) {
  URLObject* source = platform_control::asURL(platform_control::checkedCF(url, "CFURLGetFSRef"));
  return source != nullptr && platform_control::fsRefForPath(source->path, ref);
}

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef) {
  return fsref::catalogInfo(ref, whichInfo, catalogInfo, outName, fsSpec, parentRef,
                            platform_control::utf16);
}

}  // extern "C"
