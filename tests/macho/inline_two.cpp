// See inline_one.cpp.
inline int PlantedShared(int v) { return v * 3 + 1; }
// Taking the address makes this object emit its own PlantedShared.
int (*PlantedSharedFromTwo())(int) { return &PlantedShared; }
