/*
 * Forwards preference calls to a wrapped store and calls a hook on the page once a write is
 * committed there. Reads pass straight through. The setters and EndBatch share a batch depth that
 * decides which of them notifies.
 */
#include "desktop/browser_saves.hpp"

#include <string>
#include <string_view>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace kb::desktop {

#ifdef __EMSCRIPTEN__
namespace {

class BrowserSavedPreferences final : public PreferencesStore {
 public:
  explicit BrowserSavedPreferences(std::unique_ptr<PreferencesStore> inner) : inner_(std::move(inner)) {}
  int GetInt(std::string_view key) const override { return inner_->GetInt(key); }
  std::string GetString(std::string_view key) const override { return inner_->GetString(key); }
  bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
  // A write outside a batch is committed when it returns; a batch's writes
  // when the outermost batch ends.
  void SetInt(std::string_view key, int value) override {
    inner_->SetInt(key, value);
    if (openBatches_ == 0) Saved();
  }
  void SetString(std::string_view key, std::string_view value) override {
    inner_->SetString(key, value);
    if (openBatches_ == 0) Saved();
  }
  void BeginBatch() override {
    inner_->BeginBatch();
    ++openBatches_;
  }
  bool EndBatch(bool keep) override {
    const bool stands = inner_->EndBatch(keep);
    // The decrement comes first so that it runs even when the batch does not stand; otherwise
    // later writes would go unannounced. With two nested batches, 2 to 1 stays silent and 1 to 0
    // notifies once.
    if (--openBatches_ == 0 && stands) Saved();
    return stands;
  }

 private:
  static void Saved() {
    // A page that defines no hook is simply not told.
    EM_ASM({
      if (Module.kickaboutSaved) Module.kickaboutSaved();
    });
  }
  std::unique_ptr<PreferencesStore> inner_;
  // Needs paired BeginBatch and EndBatch calls: setters notify only at exactly 0.
  int openBatches_ = 0;
};

}  // namespace

std::unique_ptr<PreferencesStore> SavedToBrowserStorage(std::unique_ptr<PreferencesStore> inner) {
  return std::make_unique<BrowserSavedPreferences>(std::move(inner));
}
#else
std::unique_ptr<PreferencesStore> SavedToBrowserStorage(std::unique_ptr<PreferencesStore> inner) { return inner; }
#endif

}  // namespace kb::desktop
