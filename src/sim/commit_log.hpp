#pragma once
// A store that writes down what the store it wraps holds after every write
// that stands on its own and every outermost batch that stands: the states a
// file passes through, one line each (`simulate --level N --commit-log FILE`).
// The crash test kills level runs and checks that the file it finds is one of
// these states, never one half-way through a reward.
#include <cstdio>
#include <string>
#include <string_view>

#include "sim/shared_preferences.hpp"

namespace kb::sim {

class CommitLogPreferences final : public SharedPreferences {
 public:
  // `log` is written to and flushed after each state; not owned.
  CommitLogPreferences(PreferencesStore& s, std::FILE* log) : SharedPreferences(s), log_(log) {}
  void SetInt(std::string_view key, int value) override {
    SharedPreferences::SetInt(key, value);
    if (depth_ == 0) Write();
  }
  void SetString(std::string_view key, std::string_view value) override {
    SharedPreferences::SetString(key, value);
    if (depth_ == 0) Write();
  }
  void BeginBatch() override {
    ++depth_;
    SharedPreferences::BeginBatch();
  }
  bool EndBatch(bool keep) override {
    const bool kept = SharedPreferences::EndBatch(keep);
    if (depth_ > 0 && --depth_ == 0 && kept) Write();
    return kept;
  }

  // The state as one line: "key=value" for each value the shell's rewards
  // move, in a fixed order (a missing key reads 0, as the game reads it).
  static std::string StateLine(const PreferencesStore& s);

 private:
  void Write();

  std::FILE* log_;
  int depth_ = 0;
};

}  // namespace kb::sim
