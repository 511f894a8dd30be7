// The part of the File Manager that the system uses, declared from its public
// interface for 32-bit Intel macOS (see CoreFoundation/CoreFoundation.h).
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#if defined(__cplusplus)
extern "C" {
#endif

typedef SInt16 OSErr;
typedef SInt16 FSVolumeRefNum;
typedef UInt32 FSCatalogInfoBitmap;
typedef unsigned char Str63[64];

enum { noErr = 0, nsvErr = -35, fnfErr = -43, paramErr = -50 };
// ExistingItem compares nodeID with this to spot a volume's root, then zeroes the parent reference
// and goes by FSSpec if the parent lookup fails.
enum { fsRtDirID = 2 };
enum { kFSCatInfoNone = 0x00000000, kFSCatInfoNodeID = 0x00000010 };

#pragma pack(push, 2)
struct FSRef {
  UInt8 hidden[80];
};
typedef struct FSRef FSRef;

// length counts UTF-16 units, not bytes, and no terminator follows them, so readers must cap it at
// 255.
struct HFSUniStr255 {
  UInt16 length;
  UniChar unicode[255];
};
typedef struct HFSUniStr255 HFSUniStr255;

// Two-byte packing puts parID at offset 2, giving 2 + 4 + 64 = 70 bytes; natural alignment would
// give 72.
struct FSSpec {
  FSVolumeRefNum vRefNum;
  SInt32 parID;
  Str63 name;
};
typedef struct FSSpec FSSpec;

// Packed to 2 + 4 + 2 = 8 bytes, so the five dates below take 40.
struct UTCDateTime {
  UInt16 highSeconds;
  UInt32 lowSeconds;
  UInt16 fraction;
};
typedef struct UTCDateTime UTCDateTime;

struct FSCatalogInfo {
  UInt16 nodeFlags;
  FSVolumeRefNum volume;
  UInt32 parentDirID;
  UInt32 nodeID;
  UInt8 sharingFlags;
  UInt8 userPrivileges;
  UInt8 reserved1;
  UInt8 reserved2;
  UTCDateTime createDate;
  UTCDateTime contentModDate;
  UTCDateTime attributeModDate;
  UTCDateTime accessDate;
  UTCDateTime backupDate;
  UInt32 permissions[4];
  UInt8 finderInfo[16];
  UInt8 extFinderInfo[16];
  unsigned long long dataLogicalSize;
  unsigned long long dataPhysicalSize;
  unsigned long long rsrcLogicalSize;
  unsigned long long rsrcPhysicalSize;
  UInt32 valence;
  UInt32 textEncodingHint;
};
typedef struct FSCatalogInfo FSCatalogInfo;
#pragma pack(pop)

// Output pointers may be null when unwanted; catalogInfo fields are filled only as whichInfo asks.
OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef);

#if defined(__cplusplus)
}
#endif
