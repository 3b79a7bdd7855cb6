// The corner view in the whole match scene: at each of the four corners, with
// the user's aim pushed either way, the picture is taken inside the boards
// (so inside the stands too) every frame from the taker lining up until the
// corner has been taken.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/match_scene.hpp"
#include "content/match_tuning.hpp"
#include "content/pitch_layout.hpp"
#include "content/scenes.hpp"
#include "content/pitch_pieces.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "platform/driver.hpp"
#include "platform/render.hpp"

namespace kb {
namespace {

constexpr const content::PitchLayout& P = content::kPitch;

struct Corner {
  const char* name;
  float x, z;   // signs of the corner
  float stick;  // the user's aim, held while the taker lines up
};

class CornerView : public ::testing::TestWithParam<Corner> {};

TEST_P(CornerView, PictureStaysInsideTheBoards) {
  const Corner c = GetParam();
  HeadlessDriver d{3};
  Runtime& rt = d.runtime();
  content::InstallGame(rt);
  ASSERT_TRUE(rt.LoadSceneNow(content::kMatchSceneName));
  d.Step();
  GameObject* camObject = rt.MainCamera();
  ASSERT_NE(camObject, nullptr);
  auto* match = camObject->GetComponent<InGameState_Script>();
  const Camera* camera = camObject->GetComponent<Camera>();
  ASSERT_TRUE(match && camera && match->sphere);

  // The side defending this end touched the ball last, so it is a corner.
  const bool userTakes = c.z > 0.0f;
  GameObject* toucher = rt.FindWithTag(userTakes ? "OponentTeam" : "PlayerTeam1");
  ASSERT_NE(toucher, nullptr);
  match->state = PLAYING;
  match->SetLastTouched(toucher);
  Transform& ball = match->sphere->transform();
  match->sphere->owner = nullptr;  // a loose ball over the goal line
  ball.SetPosition({c.x * (P.halfWidth - 2.0f), content::tuning::kBallRadius, c.z * (P.halfLength + 1.0f)});

  const Vec2 boards{P.halfWidth + content::tuning::kBoardDistance, P.halfLength + content::tuning::kBoardDistance};
  ASSERT_LT(content::CameraGround().x, boards.x);
  ASSERT_LT(content::CameraGround().y, boards.y);
  int afterKick = -1;  // frames since the ball was kicked
  int lineUp = 0;  // frames the taker has lined up
  for (int frame = 0; frame < 900; ++frame) {
    const int state = match->state;
    if (state == CORNER_CHASING) {
      // Aim hard one way for two seconds, then press Pass.
      ++lineUp;
      rt.input().SetAxis("Horizontal", lineUp < 120 ? c.stick : 0.0f);
      rt.input().SetKey(Key::Space, lineUp >= 120 && lineUp % 2 == 0);
    } else {
      rt.input().SetAxis("Horizontal", 0.0f);
      rt.input().SetKey(Key::Space, false);
    }
    // Kicked: the ball has left the taker (a kick aimed out is called at once).
    const bool kicked = (state == CORNER_DOING_2 || state == CORNER_DONE) && !match->ballDead;
    if (kicked && afterKick < 0) afterKick = 0;
    d.Step();
    // The corner view, from the taker lining up until the ball has flown.
    const int now = match->state;
    if (now == CORNER_CHASING || now == CORNER_DOING || now == CORNER_DOING_2 || now == CORNER_DONE) {
      const Vec3 at = camera->ViewPosition();
      ASSERT_LT(std::fabs(at.x), boards.x) << "frame " << frame << " state " << ToString(InGameState(now));
      ASSERT_LT(std::fabs(at.z), boards.y) << "frame " << frame << " state " << ToString(InGameState(now));
    }
    if (afterKick >= 0 && ++afterKick > 90) break;  // the flight, and play going on
  }
  EXPECT_GT(lineUp, 0);
  EXPECT_GT(afterKick, 90) << "the corner was not taken";
}

INSTANTIATE_TEST_SUITE_P(FourCorners, CornerView,
                         ::testing::Values(Corner{"FarRightAimLeft", 1, 1, -1}, Corner{"FarRightAimRight", 1, 1, 1},
                                           Corner{"FarLeftAimLeft", -1, 1, -1}, Corner{"FarLeftAimRight", -1, 1, 1},
                                           Corner{"NearRight", 1, -1, 0}, Corner{"NearLeft", -1, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kb
