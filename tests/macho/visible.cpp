// A second function of default visibility: the plugin would export it as well.
__attribute__((visibility("default"))) int PlantedVisible() { return 1; }
