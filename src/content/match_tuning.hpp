#pragma once
// Every tunable of the match scene in one place, each with the reason for its
// value. The pitch dimensions are in pitch_layout.hpp; the rules that use these
// numbers live in the match components.
//
// Rule forces, for reference: restarts launch the ball with a continuous force
// for one 0.02 s physics step, so dv = F × 0.02 / mass. With the ball mass below
// (7) that gives:
//   throw-in   forward × 4000 + up × 1300  → 11.4 horizontal, 3.7 up  (≈ 10–14 units)
//   corner     forward × 7000 + up × 3300  → 20 horizontal, 9.4 up    (≈ 25–30 units: the box)
//   goal kick  forward × 5000..12000 + up × 3000 → 14–34 horizontal, 8.6 up (to midfield)
//   keeper throw  forward × 5000 + up × 1300 → 14.3 horizontal, 3.7 up (≈ 15 units)
//   turn-around knock  1500 → 4.3 (a short touch in the new direction)
// Passes (15..40) and shots (30) set the velocity directly and do not depend on mass.
#include "content/pitch_layout.hpp"
#include "match/match_types.hpp"
#include "platform/math.hpp"

namespace kb::content::tuning {

// ---------------------------------------------------------------- sides

// Ten field players a side, like a real match less the keeper. With the
// narrow user pass lane (5 sideways, 15 ahead) fewer players would leave the
// carrier without a receiver most of the time; more would crowd an 80 × 32 pitch.
inline constexpr int kPlayersPerSide = 10;

struct PlayerSpot {
  // A string literal of the spot tables.
  const char* name;  // object name (shown in the simulation's event lines)
  TypePlayer role;
  float x, z;        // kick-off position of the user's side (own half, z < 0)
  float zone;        // maxDistanceFromPosition: working-zone radius
};

// Kick-off positions of the user's side; the opponent stands mirrored
// (x → −x, z → −z). The home position in play is 20 units further forward
// (the players' rule), so defenders sit at z ≈ −11, midfielders at z ≈ +3 and
// attackers at z ≈ +15; the wide players stand 3–4 units in from the
// touchlines of the narrow pitch. Zones are smaller than the default 20: with
// 20 every player gathers on the ball side of its zone and the shape
// collapses; 11–13 keeps a back line, a midfield line and two forwards while
// still letting each player reach the ball when it comes into its part of the
// pitch (16 for the defenders drew them no nearer their goal's shots).
inline constexpr PlayerSpot kFormation[kPlayersPerSide] = {
    {"D1", DEFENDER, -12.0f, -30.0f, 11.0f},
    {"D2", DEFENDER, -5.0f, -32.0f, 11.0f},
    {"D3", DEFENDER, 5.0f, -32.0f, 11.0f},
    {"D4", DEFENDER, 12.0f, -30.0f, 11.0f},
    {"M1", MIDDLER, -13.0f, -17.0f, 13.0f},
    {"M2", MIDDLER, -5.0f, -19.0f, 13.0f},
    {"M3", MIDDLER, 5.0f, -19.0f, 13.0f},
    {"M4", MIDDLER, 13.0f, -17.0f, 13.0f},
    {"A1", ATTACKER, -4.0f, -4.0f, 12.0f},
    {"A2", ATTACKER, 5.0f, -6.0f, 12.0f},
};
// The kick-off taker and the first receiver (the receiver is placed 5 units in
// front of the taker, so any player will do; the second forward keeps the
// midfield line intact).
inline constexpr int kPasserIndex = 8;
inline constexpr int kPassedIndex = 9;

// The point a computer carrier steers at lies this far behind the middle of
// the goal line. It shoots once that point is within 20 units, so from about
// 10 units out: close enough that its lifted shots (4 to 10 up at 30 along)
// mostly come in under the bar; from 20 units out most went over.
inline constexpr float kAttackTargetBehindLine = 10.0f;
// ... and this far to one side of it (players on the left of the formation
// take the far side), so the shot, along the carrier's facing, crosses the line
// about halfway between the middle, where the keeper stands, and the post.
// At 5 most went wide; at 0 the keeper stood in the way of nearly all.
inline constexpr float kAttackTargetSideways = 2.5f;

// Running-speed multiplier of every field player: the rule speeds (5 for the
// controlled player, 4–5.5 for the computer) already make an 80-unit pitch a
// 15–20 second run, so no scaling.
inline constexpr float kPlayerSpeed = 1.0f;

// ---------------------------------------------------------------- bodies

// Players and keepers stand with their origin on the ground (y = 0), scale 1,
// so the rules' 0.35 "low ball" height is 0.35 above the turf. Capsules are
// kinematic rigid bodies: the rules move players by their transforms, and a
// kinematic body pushes the dynamic ball while still giving contact reports.
inline constexpr float kPlayerRadius = 0.35f;
inline constexpr float kPlayerHeight = 1.8f;
inline constexpr Vec3 kPlayerHeadOffset{0.0f, 1.62f, 0.0f};
// Above the head, slightly forward: where the ball sits for a throw-in. Clear
// of the capsule so that the released ball does not start inside it.
inline constexpr Vec3 kPlayerHandOffset{0.0f, 2.05f, 0.3f};

// A loose ball whose centre is above the upper part of the capsule's top cap
// is resting on the head; it is eased off at 3 units/s, over the side in a
// fifth of a second (content/head_top.hpp). At 1.5 players running under it
// (a chaser, a keeper coming out) could keep it up between their heads for
// more than 2 s.
inline constexpr float kHeadTopShedSpeed = 3.0f;
inline constexpr float kPlayerHeadTopHeight = kPlayerHeight - kPlayerRadius + 0.2f;

// Wide enough that a diving keeper (capsule lying along local x) blocks the
// height shots arrive at: sideways the capsule spans 0.2..1.4 above the turf,
// so it stops balls from the turf to 1.6; the user's shots (lifted 5) come in
// at 1.3–1.5, which a 0.42 capsule let pass over the dive nearly every time.
inline constexpr float kKeeperRadius = 0.6f;
// Long enough that a keeper lying sideways covers ±1.3 around its body;
// upright it stands −0.5..2.1, up to the underside of the bar.
inline constexpr float kKeeperHeight = 2.6f;
// Capsule centre height: low enough that a low dive still blocks the ground.
inline constexpr float kKeeperCentreY = 0.8f;
inline constexpr Vec3 kKeeperHeadOffset{0.0f, 1.65f, 0.0f};
inline constexpr float kKeeperHeadTopHeight = kKeeperCentreY + kKeeperHeight * 0.5f - kKeeperRadius + 0.2f;
// In front of the chest, outside the capsule (0.6 + ball 0.2), so a held
// ball never overlaps the keeper's own body when it is released.
inline constexpr Vec3 kKeeperHandOffset{0.0f, 1.2f, 0.9f};
// Home 1.5 units off the goal line: a step out narrows the angle, and a shot
// entering the dive volumes reaches the keeper a little later (more slide).
inline constexpr float kKeeperLineOffset = 1.5f;

// The ball: radius 0.2 so that a ball on the turf (centre 0.2) counts as low
// (< 0.35) and a carried ball (placed 0.2 above the carrier's feet) rests on
// the ground. Mass 7 sets the restart kick speeds above. Linear drag 0.3 acts
// in the air and on the ground (a 30-unit/s shot loses ~20 % over 20 units);
// the angular drag adds rolling resistance on the turf only: 0.8 lets a ball
// knocked towards a line reach it (throw-ins, corners) while passes still stop
// within ~40 units and the strongest goal kick within a pitch length (0.5 sent
// it over the far goal line). Almost no bounce off bodies (contacts take the
// larger bounciness, so off the turf the ground's 0.3 holds): a shot the keeper
// blocks drops at its feet or trickles over the line for a corner instead of
// flying back into play, and a lofted pass lands dead for the receiver, who
// can only take a low ball.
inline constexpr float kBallRadius = 0.2f;
inline constexpr float kBallMass = 7.0f;
inline constexpr float kBallDrag = 0.3f;
inline constexpr float kBallAngularDrag = 0.8f;
inline constexpr float kBallBounciness = 0.05f;
inline constexpr float kBallFriction = 0.8f;
inline constexpr float kGroundBounciness = 0.3f;
inline constexpr float kGroundFriction = 0.8f;

// ---------------------------------------------------------------- clips

struct ClipTiming {
  // A string literal of the clip tables below.
  const char* name;
  float length;  // seconds at speed 1 (the players' rules set the speeds)
  bool loop;
};

// Field-player clips. The lengths set the release moments of the rules:
// "pass" is released at 30 % (speed 1.8: 0.1 s after the press, a snappy pass),
// "shoot" at 20 % (0.12 s), "saque_banda" at 50 % (0.6 s into a 1.2 s throw),
// "saque_esquina" at 50 %. "tackle" (speed 2) slides 5 × duration = 3 units.
// "turn" (speed 1.3) keeps the collider off for 0.38 s, enough for the knocked
// ball to get clear. "jump_backwards_bucle" must not loop: the step-back ends
// when it stops (0.4 s at speed 1.5 → 1.6 units back). "backwards" is the corner
// run-up (1 unit/s → 1.5 units behind the ball).
inline constexpr ClipTiming kFieldPlayerClips[] = {
    {"rest", 1.0f, true},
    {"starting", 0.25f, false},
    {"starting_ball", 0.25f, false},
    {"running", 0.7f, true},
    {"running_ball", 0.7f, true},
    {"turn", 0.5f, false},
    {"pass", 0.6f, false},
    {"shoot", 0.6f, false},
    {"tackle", 1.2f, false},
    {"jump_backwards_bucle", 0.6f, false},
    {"fight", 1.0f, true},
    {"saque_banda", 1.2f, false},
    {"backwards", 1.5f, false},
    {"saque_esquina", 1.0f, false},
};

// Keeper clips. A catch takes 0.5 + 0.6 s before the hold time; the throw is
// released at 65 % of 1.0 s. High dives slide 7 units/s for 45 % of 1.0 s
// (3.2 units: a keeper on the centre line reaches the post); low dives 4 units/s
// for 45 % of 1.3 s (2.3 units). The goal-kick run-up is 1.5 units.
inline constexpr ClipTiming kKeeperClips[] = {
    {"goalkeeper_rest", 1.5f, true},
    {"running", 0.7f, true},
    {"goalkeeper_get_ball_front", 0.5f, false},
    {"goalkeeper_catch_ball", 0.6f, false},
    {"goalkeeper_throw_out", 1.0f, false},
    {"goalkeeper_clear_left_up", 1.0f, false},
    {"goalkeeper_clear_right_up", 1.0f, false},
    {"goalkeeper_clear_left_down", 1.3f, false},
    {"goalkeeper_clear_right_down", 1.3f, false},
    {"rest", 1.0f, true},
    {"backwards", 1.5f, false},
    {"saque_esquina", 1.0f, false},
};

// ---------------------------------------------------------------- volumes

// Line volumes start two ball radii beyond the line: the ball's front edge
// reaches them when the whole ball has crossed. Tall, so a lofted ball counts too.
inline constexpr float kLineVolumeDepth = 3.0f;
inline constexpr float kLineVolumeHeight = 22.0f;  // above the catch net
// Dive volumes: the full goal width plus 1.5 a side, from the goal line 6 units
// out; low below 0.9, high from 0.9 to 3.2. The side of a dive is the side of
// the volume the ball enters, so the volumes must be shallow: 9 units out a
// shot across the keeper still entered on the other side of the middle and
// the keeper dived the wrong way. 6 units leaves a 30-unit/s shot 0.15 s to
// the keeper, time for a 1-unit slide on top of its 1.5-unit reach.
inline constexpr float kDiveVolumeDepth = 6.0f;
inline constexpr float kDiveVolumeExtraWidth = 1.5f;
// No dive volume within 0.8 of the middle: a shot at the keeper meets it
// standing (its body reaches 0.8 either way) instead of diving past it.
inline constexpr float kDiveMiddleStrip = 0.8f;
inline constexpr float kDiveLowTop = 0.9f;
inline constexpr float kDiveHighTop = 3.2f;
// The corner gathering zone: inside the penalty area, between 4 and 13 units
// from the goal line, 12 a side of the centre.
inline constexpr float kCornerAreaNear = 4.0f;
inline constexpr float kCornerAreaFar = 13.0f;
inline constexpr float kCornerAreaHalfWidth = 12.0f;
// Corner points just inside the corner, clear of the line volumes.
inline constexpr float kCornerPointInset = 0.4f;
// Goal-kick spot: the edge of the goal area, on the centre line.
inline constexpr float kGoalKickDistance = 6.0f;
// Boards 5 units behind the lines stop a ball that went out from rolling away
// while the restart is prepared. A catch net stands on them up to 20 units:
// the game's highest lofted balls (a shot lifted 10 up, a corner 9.4 up) rise
// to about 5.3, but a shot glancing up off the round crossbar climbs to about
// 15 (7 let 46 of 200 matches' balls out), so nothing clears 20.
inline constexpr float kBoardDistance = 5.0f;
inline constexpr float kBoardHeight = 1.0f;
inline constexpr float kCatchNetHeight = 20.0f;
inline constexpr float kPostThickness = 0.12f;
// Gap between the goal's trigger volumes and its frame and nets: narrower than
// the ball (0.4), wide enough that the physics never pairs the two.
inline constexpr float kNetClearance = 0.12f;

// ---------------------------------------------------------------- cameras

// Behind the user's side (which attacks +z), 10 up and 12 back: the stick's
// "up" runs towards the opponent's goal and the camera sees ~25 units ahead.
inline constexpr Vec3 kCameraOffset{0.0f, 10.0f, -12.0f};
inline constexpr float kCameraFieldOfView = 55.0f;
// The 16:9 width of view is kept on narrower windows (4:3, a phone held
// upright): the camera sees more pitch above and below, never less to the sides.
inline constexpr float kCameraReferenceAspect = 16.0f / 9.0f;
// The match camera's picture is taken inside the boards, this far in from
// them (more than the near clip plane): from behind them the catch net hung
// across the whole view and the boards hid the corner taker's feet.
inline constexpr float kCameraBoardClearance = 1.0f;
// Mini-map: top-right corner, orthographic, north = +z. Its aspect matches the
// pitch plus a margin (48 × 84 units) on a 16:9 screen.
inline constexpr Vec4 kMiniMapViewport{0.881f, 0.64f, 0.109f, 0.34f};
inline constexpr float kMiniMapHeight = 60.0f;

}  // namespace kb::content::tuning
