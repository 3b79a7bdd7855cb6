#pragma once
// The match scene "Football_Match": the pitch, both sides, the keepers, the
// ball, the cameras, the boundary volumes and the match UI. Tunables are in
// match_tuning.hpp and pitch_layout.hpp.
namespace kb {
class GameObject;
class Scene;
class Sphere;
}

namespace kb::content {

inline constexpr const char* kMatchSceneName = "Football_Match";
// The shield picker opens the match under this spelling.
inline constexpr const char* kMatchSceneAlias = "Football_match";

// Object names of the match UI that outside code (the simulation, tests,
// the desktop front end) looks up.
inline constexpr const char* kHalfTimePanelName = "HalfTimePanel";
inline constexpr const char* kFullTimePanelName = "FullTimePanel";
inline constexpr const char* kPausePanelName = "PausePanel";

// Builds the match into `scene`.
void BuildMatchScene(Scene& scene);

// The ball's body and collider as the match scene has them (mass, drag,
// radius, bounce and friction from match_tuning.hpp).
void AddBallPhysics(GameObject& ball);
// The ball's shadow disc, which the ball places each frame.
void AddBallShadow(Scene& scene, Sphere& ball);
// The ring under the user's controlled player, with a tick for the stick's direction.
void AddSelectionMarker(Scene& scene);

}  // namespace kb::content
