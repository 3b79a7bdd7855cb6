/*
 * Takes link addresses from the application's settings for OpenLink, and runs rewards from the
 * advert service's callback, which may come long after the request.
 */
#include "shell/shell_services.hpp"

#include "frontend/links.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "presentation/LinkMessage.hpp"

namespace kb::shell {

std::string StorePage(Runtime& runtime) {
  const Application& app = runtime.application();
  return links::StorePageUrl(app.links(), app.identifier());
}

void OpenPrivacyPolicy(Runtime& runtime) { OpenLink(runtime, runtime.application().links().privacyPolicyPage); }
void OpenStorePage(Runtime& runtime) { OpenLink(runtime, StorePage(runtime)); }
void OpenDeveloperPage(Runtime& runtime) { OpenLink(runtime, runtime.application().links().developerPage); }

void ShowOfferIfReady(Runtime& runtime, GameObject* offerButton) {
  if (offerButton) offerButton->SetActive(runtime.ads().RewardedVideoReady());
}

void WatchVideoFor(Component& owner, std::function<void(int)> reward) {
  Runtime& runtime = owner.runtime();
  // Readiness can lapse while the offer's button is still showing; the press then does nothing.
  if (!runtime.ads().RewardedVideoReady()) return;
  // The callback keeps the id, not the owner, whose object may be gone by then; a failed lookup
  // drops the reward.
  const std::uint64_t id = owner.gameObject().id();
  runtime.ads().ShowRewardedVideo([&runtime, id, reward = std::move(reward)](int result) {
    if (result != 0 && reward && runtime.FindObjectById(id)) reward(result);
  });
}

}  // namespace kb::shell
