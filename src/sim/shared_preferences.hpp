#pragma once
// A store the runtime can own that forwards to one kept across runs (the
// simulate command plays several matches or levels on one store).
#include <string>
#include <string_view>

#include "platform/preferences.hpp"

namespace kb::sim {

class SharedPreferences : public PreferencesStore {
 public:
  explicit SharedPreferences(PreferencesStore& s) : s_(s) {}
  int GetInt(std::string_view key) const override { return s_.GetInt(key); }
  void SetInt(std::string_view key, int value) override { s_.SetInt(key, value); }
  std::string GetString(std::string_view key) const override { return s_.GetString(key); }
  void SetString(std::string_view key, std::string_view value) override { s_.SetString(key, value); }
  bool HasKey(std::string_view key) const override { return s_.HasKey(key); }
  void BeginBatch() override { s_.BeginBatch(); }
  bool EndBatch(bool keep) override { return s_.EndBatch(keep); }

 private:
  PreferencesStore& s_;
};

}  // namespace kb::sim
