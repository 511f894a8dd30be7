// A second definition of a global that plugin/entry.cpp defines.
const char* gpartname = "Planted";
