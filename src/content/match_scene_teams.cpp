// The two sides of the match: keepers, field players and their kits.
#include <string>

#include "content/head_top.hpp"
#include "content/match_scene_builder.hpp"
#include "content/pitch_pieces.hpp"
#include "content/teams.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/match_types.hpp"
#include "platform/animation.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "presentation/TeamUniform.hpp"

namespace kb::content::matchbuild {

namespace {

// A kinematic body: the rules move players and keepers by their transforms.
void AddKinematicBody(GameObject& o) {
  auto& body = o.AddComponent<Rigidbody>();
  body.useGravity = false;
  body.SetKinematic(true);
}

// capHeight is measured up from the object's origin, which stands on the ground. It comes to 1.8 -
// 0.35 + 0.2 = 1.65 for a field player and 0.8 + 1.3 - 0.6 + 0.2 = 1.7 for a keeper.
void AddHeadTop(GameObject& o, float capHeight) {
  auto& top = o.AddComponent<HeadTop>();
  top.capHeight = capHeight;
  top.shedSpeed = t::kHeadTopShedSpeed;
}

// Steps through the table three at a time, so neighbouring indices get tones that are not
// neighbours. As 3 and 5 share no factor, five indices in a row use all five tones: 0 to 4 give
// entries 1, 4, 2, 0 and 3. The modulus follows the table's size; a size that is a multiple of 3
// would leave some tones out.
Vec4 SkinTone(int i) {
  static constexpr Vec4 kTones[] = {
      {0.96f, 0.80f, 0.69f, 1.0f}, {0.87f, 0.67f, 0.52f, 1.0f}, {0.72f, 0.52f, 0.38f, 1.0f},
      {0.55f, 0.38f, 0.26f, 1.0f}, {0.40f, 0.27f, 0.18f, 1.0f},
  };
  return kTones[static_cast<std::size_t>(i * 3 + 1) % (sizeof kTones / sizeof kTones[0])];
}

}  // namespace

// `end` is both the sign of the keeper's z and the choice of side. It is compared exactly, so pass
// kUserEnd or kOpponentEnd themselves. The pointers and kits are taken from the builder's fields
// as they stand, so BuildPitch and BuildBall have to run first.
GoalKeeper_Script& MatchBuilder::BuildKeeper(float end) {
  const bool user = end == kUserEnd;
  GameObject& k = scene_.CreateObject(user ? "Home_GK" : "Away_GK",
                                      user ? tags::kGoalKeeper : tags::kGoalKeeperOponent);
  // The offset is taken off the half length before the sign is applied, so either keeper stands
  // 1.5 units in front of its own goal line, on the pitch side.
  k.transform().SetPosition({0.0f, 0.0f, end * (P.halfLength - t::kKeeperLineOffset)});
  k.transform().SetRotation(EulerDegrees({0.0f, user ? 0.0f : 180.0f, 0.0f}));
  auto& anim = k.AddComponent<Animation>();
  AddClips(anim, t::kKeeperClips, std::size(t::kKeeperClips));
  auto& capsule = k.AddComponent<CapsuleCollider>();
  capsule.radius = t::kKeeperRadius;
  capsule.height = t::kKeeperHeight;
  // Unlike a field player's, this centre is not half the height: 0.8 with a height of 2.6 puts the
  // upright capsule's lower end 0.5 below the turf.
  capsule.center = {0.0f, t::kKeeperCentreY, 0.0f};
  capsule.SetDirection(1);
  AddKinematicBody(k);
  AddHeadTop(k, t::kKeeperHeadTopHeight);

  const FigureBones bones = AddFigureBones(scene_, k, t::kKeeperHeadOffset, t::kKeeperHandOffset);

  auto& fig = k.AddComponent<FigureRenderer>();
  fig.rig = "keeper";
  fig.kit = user ? homeKeeperKit_ : awayKeeperKit_;
  fig.skin = SkinTone(user ? 2 : 4);
  fig.head = bones.head;

  auto& keeper = k.AddComponent<GoalKeeper_Script>();
  keeper.Name = user ? "Home keeper" : "Away keeper";
  keeper.centro_campo = centre_;
  keeper.sphere = sphere_;
  keeper.hand_bone = bones.hand;
  keeper.capsuleCollider = &capsule;
  return keeper;
}

// The spot gives the name, place, role and zone; `index` only picks the skin tone. BuildPitch,
// BuildBall and BuildCameras must have run, since the goal targets, bar textures, ball and inGame_
// are read here.
Player_Script& MatchBuilder::BuildPlayer(const t::PlayerSpot& spot, int index, bool home) {
  const std::string name = std::string(home ? "Home_" : "Away_") + spot.name;
  GameObject& o = scene_.CreateObject(name, home ? tags::kPlayerTeam1 : tags::kOponentTeam);
  // The opponent stands mirrored through the centre spot.
  const float s = home ? 1.0f : -1.0f;
  // D1 at (-12, -30) stands there for the home side and at (12, 30) for the away side, turned by
  // 180 degrees to face the other way.
  o.transform().SetPosition({s * spot.x, 0.0f, s * spot.z});
  o.transform().SetRotation(EulerDegrees({0.0f, home ? 0.0f : 180.0f, 0.0f}));

  auto& anim = o.AddComponent<Animation>();
  AddClips(anim, t::kFieldPlayerClips, std::size(t::kFieldPlayerClips));
  auto& capsule = o.AddComponent<CapsuleCollider>();
  capsule.radius = t::kPlayerRadius;
  capsule.height = t::kPlayerHeight;
  // Half the height as centre puts the capsule's foot at the object's origin, level with the turf.
  capsule.center = {0.0f, t::kPlayerHeight * 0.5f, 0.0f};
  capsule.SetDirection(1);
  AddKinematicBody(o);
  AddHeadTop(o, t::kPlayerHeadTopHeight);

  const FigureBones bones = AddFigureBones(scene_, o, t::kPlayerHeadOffset, t::kPlayerHandOffset);

  auto& fig = o.AddComponent<FigureRenderer>();
  fig.rig = "player";
  fig.kit = home ? homeKit_ : awayKit_;
  // The shift by one keeps two players of the same spot from sharing a tone: index 0 takes entry 1
  // at home and entry 4 away.
  fig.skin = SkinTone(index + (home ? 0 : 1));
  fig.head = bones.head;

  auto& p = o.AddComponent<Player_Script>();
  p.type = spot.role;
  p.Speed = t::kPlayerSpeed;
  p.maxDistanceFromPosition = spot.zone;
  p.sphere = sphere_;
  p.inGame = inGame_;
  // Players on the left of the formation go for the goal's far side.
  const int target = spot.x < 0.0f ? 1 : 0;
  p.goalPosition = home ? goalOpponent_[target] : goalUser_[target];
  p.headTransform = bones.head;
  p.hand_bone = bones.hand;
  p.barTexture = barShot_;
  p.barStaminaTexture = barStamina_;
  return p;
}

// Both sides in their national kits, by the stored team indices; the away
// side in its second kit when the first would clash, the keepers in colours
// clear of both.
void MatchBuilder::DressTeams(GameObject& ui) {
  // Only hands over the kits, looks, colours and figures; no kit is chosen here. Both keepers are
  // dereferenced and both player lists are read once, so the sides must be complete before BuildUi
  // calls this.
  auto& kits = ui.AddComponent<TeamUniform>();
  kits.uniform = NationalTeamKits(rt_.assets());
  kits.secondUniform = NationalTeamSecondKits(rt_.assets());
  kits.kitLooks = NationalKitLooks();
  kits.keeperColours = KeeperColours();
  kits.keeperPlayer = &keeperHome_->gameObject();
  kits.keeperOpponent = &keeperAway_->gameObject();
  for (Player_Script* p : home_) kits.player.push_back(&p->gameObject());
  for (Player_Script* p : away_) kits.opponent.push_back(&p->gameObject());
}

}  // namespace kb::content::matchbuild
