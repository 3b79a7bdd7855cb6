#pragma once
// The settings screen: match length, difficulty and sound carousels, play and
// back buttons.
#include <array>

namespace kb {
class Scene;
class SceneRegistry;
}  // namespace kb

namespace kb::content {

inline constexpr const char* kSettingsSceneName = "setting";
inline constexpr const char* kSettingsSceneAlias = "Setting";  // from the quick-match and tournament screens
inline constexpr int kSettingsBuildIndex = 38;

// Whole-match length in minutes of running clock shown on each match-length
// picture, by "time" (90 match minutes at the clock speeds the match uses).
inline constexpr std::array<int, 6> kMatchMinutesByTime{2, 3, 5, 8, 10, 15};

// Builds the settings screen into `scene`: a SettingManager with six
// match-length, three difficulty and two sound pictures, arrows named
// "TimePrev"/"TimeNext", "ModePrev"/"ModeNext", "SoundPrev"/"SoundNext",
// buttons "Play" and "Back", the hidden overlay "Loading" and a sound manager.
void BuildSettingsScene(Scene& scene);

// Registers "setting" (and "Setting") unless already there.
void RegisterSettingsScenes(SceneRegistry& registry);

}  // namespace kb::content
