// libc++ features that need a newer macOS than 10.7: bad_optional_access (thrown
// by optional::value) and shared_mutex.
#include <optional>
#include <shared_mutex>

int PlantedValue(const std::optional<int>& v) { return v.value(); }
void PlantedLock(std::shared_mutex& m) { m.lock_shared(); }
