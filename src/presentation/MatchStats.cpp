/*
 * Derives the match figures by comparing each frame with values remembered from the one before.
 * LateUpdate turns changes of score, state and half into counts, then CountPlay uses the ball's
 * owner and the players' states for passes, shots and possession. Each remembered value is
 * overwritten only after it has been compared.
 */
#include "presentation/MatchStats.hpp"

#include "match/GoalKeeper_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "platform/physics.hpp"
#include "platform/runtime.hpp"
#include "presentation/GameManager.hpp"

namespace kb {

double MatchFigures::possession(int side) const {
  // Frames of 150 against 50 give side 0 a share of 0.75; a total of 0 is caught before the
  // division.
  const long long total = possessionFrames[0] + possessionFrames[1];
  return total > 0 ? static_cast<double>(possessionFrames[side]) / static_cast<double>(total) : 0.0;
}

void MatchStats::Start() {
  if (GameObject* cam = runtime().MainCamera()) match_ = cam->GetComponent<InGameState_Script>();
  clock_ = runtime().FindObjectOfType<GameManager>();
}

void MatchStats::LateUpdate() {
  if (!match_) return;
  InGameState_Script& match = *match_;
  MatchFigures& f = figures;

  // Goals: the score moved.
  for (int side = 0; side < 2; ++side) {
    const int now = side == 0 ? match.score_local : match.score_visiting;
    // Records one goal per point, so a score going from 1 to 3 within a frame adds two entries
    // with the same minute.
    while (score_[side] < now) {
      ++score_[side];
      f.goals.push_back({clock_ ? clock_->minutes : 0, side});
    }
  }

  // Restarts taken: a kick-off is play starting from its preparation.
  const int state = match.state;
  // Counting only on a change of state makes a throw-in that lasts many frames count once.
  if (state != lastState_) {
    if (lastState_ == PREPARE_TO_KICK_OFF && state == PLAYING) ++f.kickOffs;
    if (state == THROW_IN_DOING) ++f.throwIns;
    if (state == CORNER_DOING) ++f.corners;
    if (state == GOAL_KICK) ++f.goalKicks;
    lastState_ = state;
  }

  if (match.bFirstHalf != lastHalf_) {
    if (match.bFirstHalf == 2) f.halves = 1;
    if (match.bFirstHalf == 3) f.halves = 2;
    lastHalf_ = match.bFirstHalf;
  }

  if (match.sphere) CountPlay();
}

void MatchStats::CountPlay() {
  InGameState_Script& match = *match_;
  Sphere& ball = *match.sphere;
  const auto* body = ball.GetComponent<Rigidbody>();
  const float speed = body ? Length(body->velocity()) : 0.0f;
  auto watch = [&](const std::vector<GameObject*>& list, int side) {
    auto& previous = previous_[side];
    // After a change of list size an index may mean another player, so the old states are dropped.
    // The fill value is neither PASSING nor SHOOTING, so it cannot count as a kick.
    if (previous.size() != list.size()) previous.assign(list.size(), player_state::PREPARE_TO_KICK_OFF);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Player_Script* p = list[i]->GetComponent<Player_Script>();
      if (!p) continue;
      // Tests the state stored last frame, which is why previous[i] is updated only below this.
      if (lastOwner_ == list[i] && ball.owner == nullptr && speed >= kKickSpeed) {
        if (previous[i] == player_state::PASSING) ++figures.passes[side];
        if (previous[i] == player_state::SHOOTING) ++figures.shots[side];
      }
      previous[i] = p->state;
    }
  };
  watch(match.players, 0);
  watch(match.oponents, 1);
  // Updated after both sides are watched and before the return below, so ownership is followed
  // outside open play too.
  lastOwner_ = ball.owner;

  if (match.state != PLAYING) return;
  int side = -1;
  if (ball.owner) {
    if (ball.owner->CompareTag(tags::kPlayerTeam1)) side = 0;
    if (ball.owner->CompareTag(tags::kOponentTeam)) side = 1;
  }
  auto holding = [](GameObject* keeper) {
    const auto* k = keeper ? keeper->GetComponent<GoalKeeper_Script>() : nullptr;
    return k && (k->state == keeper_state::GET_BALL_DOWN || k->state == keeper_state::UP_WITH_BALL ||
                 k->state == keeper_state::PASS_HAND);
  };
  // Keepers are asked only when the owner's tag gave no side, so a frame counts for one side at
  // most.
  if (side < 0 && holding(match.keeper)) side = 0;
  if (side < 0 && holding(match.keeper_oponent)) side = 1;
  if (side >= 0) ++figures.possessionFrames[side];
}

}  // namespace kb
