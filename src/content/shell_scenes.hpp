#pragma once
// The progression shell's own scenes: the splash "Splash" (build index 0),
// the shell menu "MenuManger" (1) and the level scenes "2" .. "29".
namespace kb {
class Scene;
class SceneRegistry;
}  // namespace kb

namespace kb::content {

inline constexpr const char* kShellSplashScene = "Splash";
inline constexpr const char* kShellMenuScene = "MenuManger";
inline constexpr int kShellSplashBuildIndex = 0;
inline constexpr int kShellMenuBuildIndex = 1;
// Where the shell menu's exit leads: the football main menu.
inline constexpr const char* kShellExitScene = "MainMenu";

void RegisterShellScenes(SceneRegistry& registry);
void BuildShellSplashScene(Scene& scene);
void BuildShellMenuScene(Scene& scene);

// Object names the simulation and tests press.
namespace shellmenuui {
inline constexpr const char* kAcceptPrivacy = "AcceptPrivacy";
inline constexpr const char* kPlay = "MenuPlay";
inline constexpr const char* kCharactersPlay = "CharactersPlay";
inline constexpr const char* kLadder = "ModeLadder";
inline constexpr const char* kLadderComplete = "LadderComplete";
inline constexpr const char* kLevelPrefix = "LevelButton";  // + level index
inline constexpr const char* kSelectPrefix = "SelectCharacter";  // + index
inline constexpr const char* kBuyPrefix = "BuyCharacter";        // + index
inline constexpr const char* kBuyRandom = "BuyRandom";
inline constexpr const char* kBuyYes = "BuyYes";  // the purchase question's Yes
inline constexpr const char* kExit = "MenuExit";
inline constexpr const char* kExitYes = "ExitYes";
}  // namespace shellmenuui

}  // namespace kb::content
