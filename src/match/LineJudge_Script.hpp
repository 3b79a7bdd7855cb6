#pragma once
// The referee's eye on the four lines: once per frame of open play it decides
// from the ball's position whether the ball is out, and over which line, and
// hands the call to that line's script (a throw-in from a touchline, a corner
// or goal kick from a goal line).
#include "match/out_of_play.hpp"
#include "platform/component.hpp"

namespace kb {

class Banda_Script;
class Corner_Script;
class Sphere;

class LineJudge_Script : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  PitchLines lines;                              // scene: the pitch's lines and goals
  Banda_Script* touchline[2] = {nullptr, nullptr};  // scene: the touchlines at -x and +x
  Corner_Script* goalLine[2] = {nullptr, nullptr};  // scene: a goal line's script at -z and +z
  Sphere* sphere = nullptr;                      // the first Sphere in the scene, taken on start

  void Start() override;
  // After every other component has moved the ball this frame.
  void LateUpdate() override;

 private:
  Vec3 before_{0.0f};  // the ball's position a frame ago
};

}  // namespace kb
