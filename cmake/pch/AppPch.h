// Precompiled for the app's libraries: standard headers nearly every source
// includes. Heavy third-party headers stay out, so a source that needs one
// still has to include it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>
