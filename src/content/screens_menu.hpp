#pragma once
// The menu screens: loading splash, start screen, main menu (with the name
// panel), help and quit.
namespace kb {
class Scene;
class SceneRegistry;
}  // namespace kb

namespace kb::content {

inline constexpr int kLoadingBuildIndex = 30;
inline constexpr int kMenuBuildIndex = 31;
inline constexpr int kMainMenuBuildIndex = 32;
inline constexpr int kHelpBuildIndex = 33;
inline constexpr int kQuitBuildIndex = 34;

// "Loading" (the first scene of the application), "Menu", "MainMenu", "Help", "Quit".
void RegisterMenuScenes(SceneRegistry& registry);

void BuildLoadingScene(Scene& scene);
void BuildMenuScene(Scene& scene);
void BuildMainMenuScene(Scene& scene);
void BuildHelpScene(Scene& scene);
void BuildQuitScene(Scene& scene);

}  // namespace kb::content
