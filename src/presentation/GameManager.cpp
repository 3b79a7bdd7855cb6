/*
 * Prepares a match from the stored preferences and then keeps its clock and score texts current.
 * Start looks up the state machine, switches the sounds, fills in names and flags, and reads the
 * two difficulty settings. SetTime picks the rate at which Update advances timeMatch, and minutes
 * and seconds are worked out anew from timeMatch each frame, so that is the value to change when
 * moving the clock.
 */
#include "presentation/GameManager.hpp"

#include <algorithm>
#include <cstdio>

#include "game_base/pref_keys.hpp"
#include "game_base/tournament_draw.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {

std::string TeamNameAt(const std::vector<std::string>& names, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return {};
  return names[static_cast<std::size_t>(index)];
}

std::shared_ptr<Sprite> TeamFlagAt(const std::vector<std::shared_ptr<Sprite>>& flags, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= flags.size()) return nullptr;
  return flags[static_cast<std::size_t>(index)];
}

std::string GameManager::FormatClock(int minutes, int seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
  return buf;
}

void GameManager::Start() {
  Runtime& rt = runtime();
  inGame = rt.FindObjectOfType<InGameState_Script>();

  WithSoundManager(runtime(), [](GameSoundManager& sound) {
    sound.MenuBGSoundStop();
    sound.GameAudianceSoundPlay();
    sound.GameStartSound();
  });

  // The longer list sets the range, so an index may lie past the end of the shorter one; the
  // lookups below then give an empty name or no flag.
  const int teams = static_cast<int>(std::max(teamFlag.size(), teamName.size()));
  teamNumberPlayer = ReadTeamIndex(rt.prefs(), rt.log(), prefkeys::kFlagPlayerNo, teams);
  teamNumberOpponent = ReadMatchOpponent(rt.prefs(), rt.log(), teams);

  if (teamNamePlayer) teamNamePlayer->text = TeamNameAt(teamName, teamNumberPlayer);
  if (teamNameOpponent) teamNameOpponent->text = TeamNameAt(teamName, teamNumberOpponent);
  if (teamFlagPlayer) teamFlagPlayer->sprite = TeamFlagAt(teamFlag, teamNumberPlayer);
  if (teamFlagOpponent) teamFlagOpponent->sprite = TeamFlagAt(teamFlag, teamNumberOpponent);
  if (playerName) playerName->text = rt.prefs().GetString(prefkeys::kName);

  SetTime();
  SetMode();

  rt.ads().Initialize();
  rt.ads().HideBanner();
}

void GameManager::SetTime() {
  Runtime& rt = runtime();
  stime = ReadClampedInt(rt.prefs(), rt.log(), prefkeys::kTime, 0, static_cast<int>(timeDifficulty.size()) - 1);
  // A stored 2 gives 18 match seconds per scaled second, so 45 match minutes last 150 seconds.
  TRANSFORM_TIME = timeDifficulty[static_cast<std::size_t>(stime)];
}

void GameManager::SetMode() {
  Runtime& rt = runtime();
  // One index reads both tables, so the shorter one limits it. Mode 0 drains the user's carrier at
  // 0.75 against 1.5, mode 2 at 1.5 against 0.85.
  const int last = static_cast<int>(std::min(modeDifficultyPlayer.size(), modeDifficultyOpponent.size())) - 1;
  smode = ReadClampedInt(rt.prefs(), rt.log(), prefkeys::kMode, 0, last);
  curModePlayer = modeDifficultyPlayer[static_cast<std::size_t>(smode)];
  curModeOpponent = modeDifficultyOpponent[static_cast<std::size_t>(smode)];
}

void GameManager::Update() {
  // Scaled frame time: the clock also stands while the time scale is 0.
  if (inGame && inGame->state == PLAYING) timeMatch += runtime().deltaTime() * TRANSFORM_TIME;

  // Works in whole hundredths of a second: 125.5 gives 12550, hence minute 2 and second 5.
  const int h = static_cast<int>(timeMatch * 100.0f);
  minutes = h / 6000;
  seconds = (h % 6000) / 100;

  if (gameTime) gameTime->text = FormatClock(minutes, seconds);
  if (inGame) {
    if (teamScorePlayer) teamScorePlayer->text = std::to_string(inGame->score_local);
    if (teamScoreOpponent) teamScoreOpponent->text = std::to_string(inGame->score_visiting);
  }
}

}  // namespace kb
