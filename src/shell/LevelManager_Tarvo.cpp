#include "shell/LevelManager_Tarvo.hpp"

#include <string>

#include "game_base/pref_keys.hpp"
#include "platform/runtime.hpp"
#include "shell/Game_Manager_Tarvo.hpp"
#include "shell/shell_ledger.hpp"

namespace kb {

namespace pk = prefkeys;

void LevelManager_Tarvo::Awake() {
  PreferencesStore& prefs = runtime().prefs();
  if (prefs.GetInt(pk::kLevelNumber) == 0) prefs.SetInt(pk::kLevelNumber, 1);
  // A missing "Level Completed" reads 0 and is repaired to 2, as any value
  // below 2 is: the first level is always open.
  shell::ReadShellInt(prefs, runtime().log(), pk::kLevelCompleted);
}

void LevelManager_Tarvo::OnEnable() {
  // "Level Completed" c opens the first c - 1 levels; past the last level
  // every level is open and the ladder is complete.
  const int completed = shell::ReadShellInt(runtime().prefs(), runtime().log(), pk::kLevelCompleted);
  const int open = completed - 1;
  for (int i = 0; i < open && i < static_cast<int>(Unlock_Levels.size()); ++i) SetShown(Unlock_Levels[i], false);
  SetShown(ladderComplete, completed >= shell::kLadderComplete);
}

void LevelManager_Tarvo::Start() {
  PreferencesStore& prefs = runtime().prefs();
  runtime().log().Write("Level Completed == " + std::to_string(prefs.GetInt(pk::kLevelCompleted)));
  runtime().log().Write("Level Number == " + std::to_string(prefs.GetInt(pk::kLevelNumber)));
}

void LevelManager_Tarvo::SelectLevels(int level_Value) {
  runtime().prefs().SetInt(pk::kLevelNumber, level_Value);
  SetShown(Loadings, true);
  StartRoutine(LoadLevel());
}

Routine LevelManager_Tarvo::LoadLevel() {
  co_await WaitForSecondsRealtime{kLoadWait};
  co_await WaitForSecondsRealtime{kLoadExtraWait};
  const int level = runtime().prefs().GetInt(pk::kLevelNumber);
  runtime().log().Write("Load Level On Level Selection");
  runtime().LoadScene(level + kFirstLevelBuildIndex);
}

}  // namespace kb
