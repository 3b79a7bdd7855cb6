#pragma once
// The system clipboard on the desktop, through SDL (needs the video subsystem).
#include <string>

#include "platform/services.hpp"

namespace kb::desktop {

class SdlClipboard final : public Clipboard {
 public:
  void SetText(const std::string& text) override;
  std::string text() const override;
};

}  // namespace kb::desktop
