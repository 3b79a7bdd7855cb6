#include "frontend/NewTournamentManager.hpp"

#include "game_base/pref_keys.hpp"
#include "frontend/team_choice_helpers.hpp"
#include "game_base/tournament_draw.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {

int NewTournamentManager::flag_player_no = 0;
int NewTournamentManager::flag_oplayer_no = 0;

void NewTournamentManager::Start() {
  using namespace teamchoice;
  Runtime& rt = runtime();
  FindModels();

  flag_player_no =
      ReadTeamIndex(rt.prefs(), rt.log(), prefkeys::kFlagPlayerNo, static_cast<int>(spriteTeamFlag.size()));
  ShowFlag(imagePlayerTeam, spriteTeamFlag, flag_player_no);
  ShowName(textPlayerTeam, teamNames, flag_player_no);
  ShowOpponent();
  ApplyKit(player_rendr, players_tex, flag_player_no);

  rt.ads().ShowInterstitial();
  rt.ads().ShowBannerTopSmart();
}

void NewTournamentManager::setPlayerTeam(const std::string& direction) {
  using namespace teamchoice;
  WithSoundManager(&GameSoundManager::BtnSelectSound);
  const int count = static_cast<int>(spriteTeamFlag.size());
  if (direction == "next") {
    if (flag_player_no < count - 1) ++flag_player_no;
  } else if (direction == "prev") {
    if (flag_player_no > 0) --flag_player_no;
  }
  ApplyKit(player_rendr, players_tex, flag_player_no);
  ShowFlag(imagePlayerTeam, spriteTeamFlag, flag_player_no);
  ShowName(textPlayerTeam, teamNames, flag_player_no);
  runtime().prefs().SetInt(prefkeys::kFlagPlayerNo, flag_player_no);
  runtime().log().Write("flag_player: " + std::to_string(flag_player_no));
  ShowOpponent();
}

void NewTournamentManager::ShowOpponent() {
  Runtime& rt = runtime();
  const int teams = static_cast<int>(spriteTeamFlag.size());
  flag_oplayer_no = DrawTournamentOpponent(rt.prefs(), rt.random(), flag_player_no, teams);
  DressOpponent(flag_player_no, flag_oplayer_no);
  teamchoice::ShowName(textOpponentTeam, teamNames, flag_oplayer_no);
}

void NewTournamentManager::PlayTournament() {
  WithSoundManager(&GameSoundManager::BtnClickSound);
  StartRoutine(Wait_Tournament());
}

Routine NewTournamentManager::Wait_Tournament() {
  return teamchoice::LeaveFor(runtime(), CharCam, loading, teamchoice::Adverts::BannerThenInterstitial,
                              "tounament_2");
}

void NewTournamentManager::BackMain() { teamchoice::BackToMainMenu(runtime()); }

}  // namespace kb
