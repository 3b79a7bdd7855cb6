/*
 * Fills the status screen once on start from the preferences, then leaves it through the button
 * methods. Start reads the player's team before it settles the opponent, because the draw has to
 * step over that team. Settings and a new tournament each run a routine that puts up the loading
 * overlay before the scene changes, while going back loads the menu at once.
 */
#include "frontend/TournamentStatus.hpp"

#include "game_base/pref_keys.hpp"
#include "frontend/team_choice_helpers.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {

void TournamentStatus::Start() {
  using namespace teamchoice;
  Runtime& rt = runtime();
  // A stage outside 0..3 simply highlights nothing.
  stage = rt.prefs().GetInt(prefkeys::kTournamentStatus);
  // With stage 2, semiFinal takes entry 1 and the other three images take entry 0.
  if (group1) group1->sprite = group1Sprite[stage == prefvalues::kStageFirstGroup ? 1 : 0];
  if (group2) group2->sprite = group2Sprite[stage == prefvalues::kStageSecondGroup ? 1 : 0];
  if (semiFinal) semiFinal->sprite = semiFinalSprite[stage == prefvalues::kStageSemiFinal ? 1 : 0];
  if (final) final->sprite = FinalSprite[stage == prefvalues::kStageFinal ? 1 : 0];

  const int teams = static_cast<int>(spriteTeamFlag.size());
  playerTeam = ReadTeamIndex(rt.prefs(), rt.log(), prefkeys::kFlagPlayerNo, teams);

  // Drawn within the flags the scene has, so a short list cannot be overrun;
  // a draw already made (on the team choice or an earlier visit) stands.
  opponetTeam = DrawTournamentOpponent(rt.prefs(), rt.random(), playerTeam, teams);

  // opponetTeam is -1 when there is nobody to draw, as with a single flag; the checked lookups
  // then give an empty sprite and name.
  ShowFlag(imagePlayerTeam, spriteTeamFlag, playerTeam);
  ShowFlag(imageOpponetTeam, spriteTeamFlag, opponetTeam);
  ShowName(textPlayerTeam, teamNames, playerTeam);
  ShowName(textOpponentTeam, teamNames, opponetTeam);

  rt.ads().ShowInterstitial();
  rt.ads().ShowBannerTopSmart();
}

void TournamentStatus::PlaySetting() {
  WithSoundManager(runtime(), &GameSoundManager::BtnClickSound);
  StartRoutine(Wait_Setting());
}

Routine TournamentStatus::Wait_Setting() {
  SetShown(loading, true);
  runtime().ads().ShowBannerTopSmart();
  co_await WaitForSeconds{1.0f};
  runtime().LoadScene("Setting");
}

void TournamentStatus::NewTournament() {
  WithSoundManager(runtime(), &GameSoundManager::BtnClickSound);
  StartRoutine(Wait_NewTournament());
}

Routine TournamentStatus::Wait_NewTournament() {
  SetShown(loading, true);
  runtime().ads().ShowBannerTopSmart();
  // The interstitial comes between two one-second waits, so this scene loads after about 2 s,
  // against 1 s in Wait_Setting.
  co_await WaitForSeconds{1.0f};
  runtime().ads().ShowInterstitial();
  co_await WaitForSeconds{1.0f};
  runtime().LoadScene("tounament_1");
}

void TournamentStatus::BackMain() { teamchoice::BackToMainMenu(runtime()); }

}  // namespace kb
