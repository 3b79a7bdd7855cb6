#include "sim/replay_rules.hpp"

#include "content/levels.hpp"
#include "content/match_scene.hpp"
#include "game_base/pref_keys.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/runtime.hpp"
#include "shell/LevelChallenge.hpp"
#include "sim/state_hash.hpp"

namespace kb::sim {
namespace {

// Characters the shop could ever list (the "Disable_CH" + i keys).
constexpr int kCharacterKeys = 64;

bool IsLevelScene(const std::string& scene) {
  for (int i = 0; i < content::kLevelCount; ++i)
    if (scene == content::LevelSceneName(i)) return true;
  return false;
}

// Full time with play frozen behind the result, or a level won or lost (a
// continue offer is not the end: its answer is played too). A level plays on
// the match's pitch, with its state machine. The recorder asks every frame:
// LevelChallenge is final, so the look-up reads its own short list.
bool Finished(Runtime& rt) {
  if (const auto* level = rt.FindObjectOfType<LevelChallenge>())
    return level->phase == LevelChallenge::Phase::Won || level->phase == LevelChallenge::Phase::Lost;
  GameObject* cam = rt.MainCamera();
  const auto* match = cam ? cam->GetComponent<InGameState_Script>() : nullptr;
  return match && match->bFirstHalf >= 3 && rt.timeScale() == 0.0f;
}

}  // namespace

replay::GameRules GameReplayRules() {
  replay::GameRules rules;
  rules.records = [](const std::string& scene) { return scene == content::kMatchSceneName || IsLevelScene(scene); };
  rules.finished = Finished;
  rules.hash = PlayStateHash;
  for (const char* key : prefkeys::kTextKeys) rules.storeKeys.push_back({key, true});
  for (const char* key : prefkeys::kIntKeys) rules.storeKeys.push_back({key, false});
  rules.storeKeys.push_back({prefkeys::kTournamentOpponent, false});
  for (int i = 0; i < kCharacterKeys; ++i) rules.storeKeys.push_back({prefkeys::DisableCharacterKey(i), false});
  return rules;
}

}  // namespace kb::sim
