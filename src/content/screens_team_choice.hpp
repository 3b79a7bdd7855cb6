#pragma once
// The team-choice screens: quick match "Quickplay" and the tournament's team
// choice "tounament_1" and status "tounament_2".
namespace kb {
class SceneRegistry;
class Scene;
}  // namespace kb

namespace kb::content {

inline constexpr int kQuickplayBuildIndex = 35;
inline constexpr int kTournamentChoiceBuildIndex = 36;
inline constexpr int kTournamentStatusBuildIndex = 37;

void BuildQuickplayScene(Scene& scene);
void BuildTournamentChoiceScene(Scene& scene);
void BuildTournamentStatusScene(Scene& scene);

// Registers the three scenes (an already registered name is left alone).
void RegisterTeamChoiceScenes(SceneRegistry& registry);

}  // namespace kb::content
