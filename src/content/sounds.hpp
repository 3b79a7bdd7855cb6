#pragma once
// The football screens' sounds, synthesized in code (mono, 22050 Hz, the same
// samples on every run), and the sound-manager object that plays them.
#include <memory>

#include "platform/assets.hpp"

namespace kb {

class AssetStore;
class GameObject;
class Scene;

enum class GameSound {
  Crowd,       // loop: the crowd during a match
  MenuMusic,   // loop: menu music
  Whistle,
  Click,       // button click
  Select,      // a choice stepped on a selection screen
  MatchStart,
  Goal,        // goal cheer
  GoalMiss,    // the crowd's groan at a miss
  Kick,
  Win,         // jingle: match won or drawn
  Lose,        // jingle: match lost
  Typing,      // one character of a typing-text animation
};
inline constexpr int kGameSoundCount = 12;
inline constexpr int kSoundSampleRate = 22050;

// "Sounds/crowd", "Sounds/menu_music", ...
const char* GameSoundPath(GameSound sound);
// A fresh clip of the sound.
std::shared_ptr<AudioClip> SynthesizeGameSound(GameSound sound);
// The clip registered under its path, synthesized and registered on first use.
std::shared_ptr<AudioClip> GameSoundClip(AssetStore& assets, GameSound sound);

// Builds the sound-manager object into `scene`: a GameSoundManager with one
// AudioSource per sound (the crowd and the menu music loop). The first one
// made survives scene loads; one made while another lives destroys itself at
// the end of the frame, so every scene that needs sound may call this.
GameObject& CreateGameSoundManager(Scene& scene);

}  // namespace kb
