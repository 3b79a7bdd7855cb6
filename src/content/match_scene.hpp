#pragma once
// The match scene "Football_Match": the pitch, both sides, the keepers, the
// ball, the cameras, the boundary volumes and the match UI. Tunables are in
// match_tuning.hpp and pitch_layout.hpp.
namespace kb {
class Scene;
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

}  // namespace kb::content
