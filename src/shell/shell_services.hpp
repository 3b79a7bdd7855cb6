#pragma once
// The outside services the shell's buttons use: web links (opened through
// OpenLink, which says so on screen when a page cannot open) and the advert
// service's rewarded video.
#include <functional>
#include <string>

namespace kb {
class Component;
class GameObject;
class Runtime;
}  // namespace kb

namespace kb::shell {

// The store page of this app ("" when the identifier is not a plain package name).
std::string StorePage(Runtime& runtime);
void OpenPrivacyPolicy(Runtime& runtime);
void OpenStorePage(Runtime& runtime);
void OpenDeveloperPage(Runtime& runtime);

// A reward offered behind a rewarded video: the offer's button is shown only
// while a video can be shown, and `reward` runs with the video's result once
// it has been watched to the end, if `owner`'s object still exists then (a
// video may end after its scene is gone).
void ShowOfferIfReady(Runtime& runtime, GameObject* offerButton);
void WatchVideoFor(Component& owner, std::function<void(int)> reward);

}  // namespace kb::shell
