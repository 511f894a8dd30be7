// A name of the export list (exported-data.list) defined as data, not as code.
extern "C" __attribute__((visibility("default"))) int PlantedExportedData = 1;
