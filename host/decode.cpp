// Reads the definition records a plugin registers, in the layout that the host's
// record version fixes: the current layout from version 10 on, the legacy layout
// (16-byte method rows, shorter class and module records) for version 9.
#include <charconv>
#include <cmath>

#include "host/host_internal.h"

namespace hostsim {

namespace {

std::string Text(const char* text) { return text != nullptr ? text : ""; }

template <typename Row>
RegisteredMethod DecodeRow(const Row& row) {
  RegisteredMethod method;
  method.declaration = Text(row.declaration);
  method.flags = row.mFlags;
  method.function = reinterpret_cast<void*>(row.function);
  method.setter = reinterpret_cast<void*>(row.setter);
  return method;
}

template <typename Row>
std::vector<RegisteredMethod> DecodeRows(const Row* rows, int32_t count) {
  std::vector<RegisteredMethod> methods;
  if (rows == nullptr) return methods;
  for (int32_t i = 0; i < count; ++i) methods.push_back(DecodeRow(rows[i]));
  return methods;
}

template <typename Record>
RegisteredDefinition DecodeDefinition(const Record* record, bool legacy) {
  RegisteredDefinition definition;
  definition.record = record;
  definition.legacyLayout = legacy;
  if (record == nullptr) return definition;
  definition.name = Text(record->name);
  definition.version = record->version;
  definition.methods = DecodeRows(record->methods, record->methodCount);
  return definition;
}

}  // namespace

int32_t EffectiveRecordVersion(const Registration& registration) {
  return registration.recordVersion < 0 ? 9 : registration.recordVersion;
}

// A row handed over on its own keeps the current layout on every host; its first
// four fields are also the whole legacy row.
RegisteredMethod DecodeMethod(const REALmethodDefinition* row) {
  return row != nullptr ? DecodeRow(*row) : RegisteredMethod{};
}

RegisteredDefinition DecodeClass(const void* record, int32_t recordVersion) {
  if (recordVersion >= kFirstCurrentLayout) {
    return DecodeDefinition(static_cast<const REALclassDefinition*>(record), false);
  }
  return DecodeDefinition(static_cast<const REALclassDefinitionLegacy*>(record), true);
}

RegisteredDefinition DecodeModule(const void* record, int32_t recordVersion) {
  if (recordVersion >= kFirstCurrentLayout) {
    return DecodeDefinition(static_cast<const REALmoduleDefinition*>(record), false);
  }
  return DecodeDefinition(static_cast<const REALmoduleDefinitionLegacy*>(record), true);
}

std::string FormatDouble(double value) {
  if (std::isnan(value)) return "nan";
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace hostsim
