#pragma once
// The shell's level selection: the unlock defaults, the lock overlays of the
// unlocked levels and the load of the chosen level (level index i is the
// scene at build index i + 2). Its waits count real time.
#include <vector>

#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace kb {

class GameObject;

class LevelManager_Tarvo : public Component {
 public:
  static constexpr int kFirstLevelBuildIndex = 2;
  static constexpr float kLoadWait = 3.0f;
  static constexpr float kLoadExtraWait = 0.5f;

  std::vector<GameObject*> Levels;         // level buttons, wired to SelectLevels(i)
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  std::vector<GameObject*> Unlock_Levels;  // lock overlay of level index i
  GameObject* Loadings = nullptr;
  GameObject* ladderComplete = nullptr;    // shown once the last level has been won

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void SelectLevels(int level_Value);

 private:
  Routine LoadLevel();
};

}  // namespace kb
