/*
 * Runs the quick-match team choice, where each side has an index in the session and a small
 * animation state. A press moves the index and starts the out clip; Update then waits for the clip
 * to end, changes the kit, plays the in clip and returns the side to rest. Flag, name and store
 * follow the index at once, while the model follows later. Each press also starts a routine that
 * dresses the side again after 3 s.
 */
#include "frontend/QuickPlayManager.hpp"

#include "game_base/pref_keys.hpp"
#include "frontend/team_choice_helpers.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {

namespace {
// The team choice's part of the session: the two sides picked on this screen.
struct QuickPlayManagerTeams {
  int player = 0;
  int opponent = 0;
};
}  // namespace

int& QuickPlayManager::flag_player_no(Runtime& rt) { return rt.session().Get<QuickPlayManagerTeams>().player; }
int& QuickPlayManager::flag_oplayer_no(Runtime& rt) { return rt.session().Get<QuickPlayManagerTeams>().opponent; }

namespace {

// One step of a side's index. It never lands on `other` (the other side's
// team): it jumps over it when there is room beyond, else stays put.
int StepIndex(int index, int other, int count, bool next) {
  // With 8 teams and the other side on 3, "next" from 2 gives 4. With the other side on 7, "next"
  // from 6 stays at 6, as nothing lies beyond. The function does not check the list's ends itself,
  // so callers must rule out "next" at the last index and "prev" at 0.
  if (next) {
    if (index + 1 != other) return index + 1;
    return other != count - 1 ? index + 2 : index;
  }
  if (index - 1 != other) return index - 1;
  return other != 0 ? index - 2 : index;
}

}  // namespace

void QuickPlayManager::Start() {
  using namespace teamchoice;
  Runtime& rt = runtime();
  FindModels();

  // A stored index outside the flag lists (a damaged store) is used clamped.
  flag_player_no(runtime()) = ReadTeamIndex(rt.prefs(), rt.log(), prefkeys::kFlagPlayerNo,
                                 static_cast<int>(spritePlayerTeamFlag.size()));
  flag_oplayer_no(runtime()) = ReadTeamIndex(rt.prefs(), rt.log(), prefkeys::kFlagOplayerNo,
                                  static_cast<int>(spriteOpponentTeamFlag.size()));
  rt.ads().HideBanner();

  ShowFlag(imagePlayerTeam, spritePlayerTeamFlag, flag_player_no(runtime()));
  ShowFlag(imageOpponetTeam, spriteOpponentTeamFlag, flag_oplayer_no(runtime()));
  ShowName(textPlayerTeam, teamNames, flag_player_no(runtime()));
  ShowName(textOpponentTeam, teamNames, flag_oplayer_no(runtime()));
  DressOpponent(flag_player_no(runtime()), flag_oplayer_no(runtime()));
  ApplyKit(player_rendr, players_tex, flag_player_no(runtime()));
}

void QuickPlayManager::setPlayerTeam(const std::string& direction) {
  using namespace teamchoice;
  WithSoundManager(runtime(), &GameSoundManager::BtnSelectSound);
  const int count = static_cast<int>(spritePlayerTeamFlag.size());
  const bool next = direction == "next";
  const bool prev = direction == "prev";
  // A side steps only at rest, so presses during the out or in clip leave the index alone and the
  // kit change cannot be overtaken by another step. The state, clips and index change together
  // here; if StepIndex has no room, the clips still play with the same team.
  if (atn_player == ddefault && ((next && flag_player_no(runtime()) < count - 1) || (prev && flag_player_no(runtime()) >= 1))) {
    atn_player = player_out;
    SetYaw(cylnder_player, 90.0f);
    PlayClip(cylnder_player, "out_player");
    PlayClip(model_player, "running");
    flag_player_no(runtime()) = StepIndex(flag_player_no(runtime()), flag_oplayer_no(runtime()), count, next);
  }
  // Started on every press, even one that moved nothing.
  StartRoutine(SetPlayerUNi());
  ShowFlag(imagePlayerTeam, spritePlayerTeamFlag, flag_player_no(runtime()));
  ShowName(textPlayerTeam, teamNames, flag_player_no(runtime()));
  runtime().prefs().SetInt(prefkeys::kFlagPlayerNo, flag_player_no(runtime()));
}

void QuickPlayManager::setOpponentTeam(const std::string& direction) {
  using namespace teamchoice;
  WithSoundManager(runtime(), &GameSoundManager::BtnSelectSound);
  const int count = static_cast<int>(spriteOpponentTeamFlag.size());
  const bool next = direction == "next";
  const bool prev = direction == "prev";
  // The same rule as for the player, with the opponent's own state, so the two sides can be in
  // motion at once.
  if (atn_oplayer == oddefault && ((next && flag_oplayer_no(runtime()) < count - 1) || (prev && flag_oplayer_no(runtime()) >= 1))) {
    atn_oplayer = oplayer_out;
    SetYaw(cylnder_oplayer, 270.0f);
    PlayClip(cylnder_oplayer, "out_opponent");
    PlayClip(model_oplayer, "running");
    flag_oplayer_no(runtime()) = StepIndex(flag_oplayer_no(runtime()), flag_player_no(runtime()), count, next);
  }
  StartRoutine(SetOpponentUNi());
  ShowFlag(imageOpponetTeam, spriteOpponentTeamFlag, flag_oplayer_no(runtime()));
  ShowName(textOpponentTeam, teamNames, flag_oplayer_no(runtime()));
  runtime().prefs().SetInt(prefkeys::kFlagOplayerNo, flag_oplayer_no(runtime()));
}

void QuickPlayManager::Update() {
  using namespace teamchoice;
  // Each side makes at most one change of state per update: out to in, or in to rest. The kit is
  // swapped between the two clips, after the old team has left and before the new one enters.
  if (atn_player == player_out) {
    if (!ClipPlaying(cylnder_player, "out_player")) {
      DressPlayer();
      atn_player = player_in;
      SetYaw(cylnder_player, -90.0f);
      PlayClip(cylnder_player, "in_player");
      PlayClip(model_player, "running");
    }
  } else if (atn_player == player_in) {
    if (!ClipPlaying(cylnder_player, "in_player")) {
      atn_player = ddefault;
      SetYaw(cylnder_player, 0.0f);
      PlayClip(model_player, "rest");
    }
  }

  if (atn_oplayer == oplayer_out) {
    if (!ClipPlaying(cylnder_oplayer, "out_opponent")) {
      DressOpponent(flag_player_no(runtime()), flag_oplayer_no(runtime()));
      atn_oplayer = oplayer_in;
      // The opponent's turns mirror the player's: 270 degrees out is the same heading as -90, and
      // 90 comes on the way in.
      SetYaw(cylnder_oplayer, 90.0f);
      PlayClip(cylnder_oplayer, "in_opponent");
      PlayClip(model_oplayer, "running");
    }
  } else if (atn_oplayer == oplayer_in) {
    if (!ClipPlaying(cylnder_oplayer, "in_opponent")) {
      atn_oplayer = oddefault;
      SetYaw(cylnder_oplayer, 0.0f);
      PlayClip(model_oplayer, "rest");
    }
  }
}

// The index is read after the wait, so a later step within those 3 s is the one that gets dressed.
Routine QuickPlayManager::SetPlayerUNi() {
  co_await WaitForSeconds{3.0f};
  DressPlayer();
}

Routine QuickPlayManager::SetOpponentUNi() {
  co_await WaitForSeconds{3.0f};
  DressOpponent(flag_player_no(runtime()), flag_oplayer_no(runtime()));
}

void QuickPlayManager::DressPlayer() {
  teamchoice::ApplyKit(player_rendr, players_tex, flag_player_no(runtime()));
  // A moving opponent is left alone here; if it is on its way out, Update dresses it when that
  // clip ends.
  if (atn_oplayer == oddefault) DressOpponent(flag_player_no(runtime()), flag_oplayer_no(runtime()));
}

void QuickPlayManager::PlayQuick() {
  WithSoundManager(runtime(), &GameSoundManager::BtnClickSound);
  StartRoutine(Wait_Setting());
}

Routine QuickPlayManager::Wait_Setting() {
  return teamchoice::LeaveFor(runtime(), CharCam, loading, teamchoice::Adverts::InterstitialThenBanner, "Setting");
}

void QuickPlayManager::BackMain() { teamchoice::BackToMainMenu(runtime()); }

}  // namespace kb
