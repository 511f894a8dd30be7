// A weak definition of default visibility: the loader exports it as it does a
// strong one, so the plugin would export it as well.
__attribute__((weak, visibility("default"))) int PlantedWeakVisible() { return 1; }
