#pragma once
// In a browser the preferences file is in memory until the page copies it to
// the browser's storage: this store tells the page after each saved value.
#include <memory>

#include "platform/preferences.hpp"

namespace kb::desktop {

// Wraps `inner` so that every write that returned asks the page to copy the
// saves folder to its storage (the page runs one copy at a time). Outside a
// browser build it returns `inner` unchanged.
std::unique_ptr<PreferencesStore> SavedToBrowserStorage(std::unique_ptr<PreferencesStore> inner);

}  // namespace kb::desktop
