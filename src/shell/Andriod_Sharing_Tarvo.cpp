/*
 * Start prepares the subject and body, and a click runs Share, which sends them. Android gets a
 * system chooser; other platforms get the text on the clipboard and a short notice.
 */
#include "shell/Andriod_Sharing_Tarvo.hpp"

#include "platform/runtime.hpp"
#include "shell/Game_Manager_Tarvo.hpp"
#include "shell/shell_services.hpp"

namespace kb {

namespace {
constexpr const char* kIntent = "android.content.Intent";
}

void Andriod_Sharing_Tarvo::Start() {
  subject = "Hey,Please Install " + runtime().application().productName() + " and compete with me";
  body = shell::StorePage(runtime());
}

void Andriod_Sharing_Tarvo::OnAndroid_TextSharing_Click() { StartRoutine(Share()); }

Routine Andriod_Sharing_Tarvo::Share() {
  co_await WaitForEndOfFrame{};
  Runtime& rt = runtime();
  if (!rt.application().isAndroid()) {
    rt.clipboard().SetText(subject + "\n" + body);
    // Runs as its own routine, so Share can end while the notice is still up.
    StartRoutine(ShowCopiedMessage());
    co_return;
  }
  AndroidBridge& java = rt.android();
  const std::optional<JavaObject> intent = java.NewObject(kIntent, {});
  // Without an intent object there is nothing to fill in, so sharing stops quietly.
  if (!intent) co_return;
  java.CallMethod(*intent, "setAction", {java.GetStaticField(kIntent, "ACTION_SEND")});
  java.CallMethod(*intent, "setType", {std::string("text/plain")});
  java.CallMethod(*intent, "putExtra", {java.GetStaticField(kIntent, "EXTRA_SUBJECT"), subject});
  java.CallMethod(*intent, "putExtra", {java.GetStaticField(kIntent, "EXTRA_TEXT"), body});
  const std::optional<JavaObject> activity = java.CurrentActivity();
  const JavaValue chooser = java.CallStaticMethod(kIntent, "createChooser", {*intent, std::string("Share Via")});
  // The chooser needs an activity to start from; without one it is not opened.
  if (activity) java.CallMethod(*activity, "startActivity", {chooser});
}

Routine Andriod_Sharing_Tarvo::ShowCopiedMessage() {
  SetShown(copiedMessage, true);
  // Counts real seconds, so a paused or slowed game clock does not keep the notice up.
  co_await WaitForSecondsRealtime{kMessageSeconds};
  SetShown(copiedMessage, false);
}

}  // namespace kb
