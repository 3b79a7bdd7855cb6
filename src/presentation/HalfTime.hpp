#pragma once
// The half-time panel: the score panel, filled the first time it is shown.
#include "presentation/ScorePanel.hpp"

namespace kb {

class HalfTime : public ScorePanel {
 public:
  void Start() override;
};

}  // namespace kb
