// With inline_two.cpp: an inline function that both units use is a weak
// definition in both objects, which the linker coalesces. Not a duplicate.
inline int PlantedShared(int v) { return v * 3 + 1; }
int (*PlantedSharedFromOne())(int) { return &PlantedShared; }
