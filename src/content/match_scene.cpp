// The match scene's order of building and the state machine's wiring; each
// part is built in its own file (see match_scene_builder.hpp).
#include "content/match_scene.hpp"

#include "content/match_scene_builder.hpp"
#include "content/sounds.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/runtime.hpp"
#include "presentation/MatchStats.hpp"

namespace kb::content {

namespace matchbuild {

MatchBuilder::MatchBuilder(Scene& scene) : scene_(scene), rt_(scene.runtime()) {}

void MatchBuilder::Build() {
  BuildPitch();
  BuildBall();
  BuildCameras();
  keeperHome_ = &BuildKeeper(kUserEnd);
  keeperAway_ = &BuildKeeper(kOpponentEnd);
  for (int i = 0; i < t::kPlayersPerSide; ++i) home_.push_back(&BuildPlayer(t::kFormation[i], i, true));
  for (int i = 0; i < t::kPlayersPerSide; ++i) away_.push_back(&BuildPlayer(t::kFormation[i], i, false));
  BuildEnd(kUserEnd);
  BuildEnd(kOpponentEnd);
  BuildTouchlines();
  BuildBoards();
  BuildWalls();
  // After the walls: its late step sees the ball where this frame's moves left it.
  BuildLineJudge();
  BuildUi();
  CreateGameSoundManager(scene_);
  WireStateMachine();
  // Last, so its late step sees every other component's frame finished.
  scene_.CreateObject("MatchStats").AddComponent<MatchStats>();
}

void MatchBuilder::WireStateMachine() {
  InGameState_Script& g = *inGame_;
  g.passer = home_[t::kPasserIndex];
  g.passed = home_[t::kPassedIndex];
  g.passer_oponent = away_[t::kPasserIndex];
  g.passed_oponent = away_[t::kPassedIndex];
  g.sphere = sphere_;
  g.center = centre_;
  g.localMaterial = homeKit_;
  g.visitMaterial = awayKit_;
  g.mapCam = miniMap_;
  g.halfTime = halfPanel_;
  g.fullTime = fullPanel_;
  g.moreTime = morePanel_;
  g.videoNotAvailable = videoPanel_;
}

}  // namespace matchbuild

void BuildMatchScene(Scene& scene) { matchbuild::MatchBuilder(scene).Build(); }

}  // namespace kb::content
