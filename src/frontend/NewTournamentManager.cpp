/*
 * Lets the player pick a tournament team and shows the opponent drawn for it. Start reads the
 * stored index, and each press moves it within the flag list, redraws flag, name and kit, and
 * stores it. Both paths end in ShowOpponent, which needs the player's index to be current because
 * the draw depends on it. Play and back hand over to the shared teamchoice helpers.
 */
#include "frontend/NewTournamentManager.hpp"

#include "game_base/pref_keys.hpp"
#include "frontend/team_choice_helpers.hpp"
#include "game_base/tournament_draw.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {

namespace {
// The team choice's part of the session: the two sides picked on this screen.
struct NewTournamentManagerTeams {
  int player = 0;
  int opponent = 0;
};
}  // namespace

// Returns a reference into the runtime's session, so assigning to the result or incrementing it
// changes the shared value, not a copy.
int& NewTournamentManager::flag_player_no(Runtime& rt) { return rt.session().Get<NewTournamentManagerTeams>().player; }
int& NewTournamentManager::flag_oplayer_no(Runtime& rt) { return rt.session().Get<NewTournamentManagerTeams>().opponent; }

void NewTournamentManager::Start() {
  using namespace teamchoice;
  Runtime& rt = runtime();
  FindModels();

  // The index must be read before anything is shown: flag, name, kit and the opponent draw below
  // all use it.
  flag_player_no(runtime()) =
      ReadTeamIndex(rt.prefs(), rt.log(), prefkeys::kFlagPlayerNo, static_cast<int>(spriteTeamFlag.size()));
  ShowFlag(imagePlayerTeam, spriteTeamFlag, flag_player_no(runtime()));
  ShowName(textPlayerTeam, teamNames, flag_player_no(runtime()));
  ShowOpponent();
  ApplyKit(player_rendr, players_tex, flag_player_no(runtime()));

  rt.ads().ShowInterstitial();
  rt.ads().ShowBannerTopSmart();
}

void NewTournamentManager::setPlayerTeam(const std::string& direction) {
  using namespace teamchoice;
  WithSoundManager(runtime(), &GameSoundManager::BtnSelectSound);
  const int count = static_cast<int>(spriteTeamFlag.size());
  if (direction == "next") {
    // The ends do not wrap: with 4 flags, "next" at index 3 stays at 3 and "prev" at 0 stays at 0.
    if (flag_player_no(runtime()) < count - 1) ++flag_player_no(runtime());
  } else if (direction == "prev") {
    if (flag_player_no(runtime()) > 0) --flag_player_no(runtime());
  }
  ApplyKit(player_rendr, players_tex, flag_player_no(runtime()));
  ShowFlag(imagePlayerTeam, spriteTeamFlag, flag_player_no(runtime()));
  ShowName(textPlayerTeam, teamNames, flag_player_no(runtime()));
  runtime().prefs().SetInt(prefkeys::kFlagPlayerNo, flag_player_no(runtime()));
  runtime().log().Write("flag_player: " + std::to_string(flag_player_no(runtime())));
  ShowOpponent();
}

void NewTournamentManager::ShowOpponent() {
  Runtime& rt = runtime();
  const int teams = static_cast<int>(spriteTeamFlag.size());
  flag_oplayer_no(runtime()) = DrawTournamentOpponent(rt.prefs(), rt.random(), flag_player_no(runtime()), teams);
  DressOpponent(flag_player_no(runtime()), flag_oplayer_no(runtime()));
  teamchoice::ShowName(textOpponentTeam, teamNames, flag_oplayer_no(runtime()));
}

void NewTournamentManager::PlayTournament() {
  WithSoundManager(runtime(), &GameSoundManager::BtnClickSound);
  StartRoutine(Wait_Tournament());
}

// Not a coroutine itself: it passes on the routine made by LeaveFor, which PlayTournament then
// starts.
Routine NewTournamentManager::Wait_Tournament() {
  return teamchoice::LeaveFor(runtime(), CharCam, loading, teamchoice::Adverts::BannerThenInterstitial,
                              "tounament_2");
}

void NewTournamentManager::BackMain() { teamchoice::BackToMainMenu(runtime()); }

}  // namespace kb
