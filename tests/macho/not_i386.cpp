// Compiled for x86_64: not an object the 32-bit plugin can link.
int PlantedWide() { return 64; }
