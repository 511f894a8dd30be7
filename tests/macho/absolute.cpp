// Compiled with -mdynamic-no-pic: the code reaches its counter by absolute
// address, which the loader would have to rebase.
static int planted_counter;
int PlantedBump() { return ++planted_counter; }
