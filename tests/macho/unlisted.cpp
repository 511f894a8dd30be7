// An import that scripts/macho-imports.txt does not list.
extern "C" int planted_unlisted(int);
int PlantedCallsUnlisted() { return planted_unlisted(1); }
