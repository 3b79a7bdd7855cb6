// Finding objects by name across the loaded scenes.
#include <gtest/gtest.h>

#include <string>

#include "platform/driver.hpp"
#include "platform/find_by_name.hpp"

namespace kb {
namespace {

TEST(FindObjectByName, SkipsDestroyedAlwaysAndHiddenUnlessAsked) {
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  Scene& first = rt.CreateScene("First");
  GameObject& panel = first.CreateObject("panel");
  GameObject& button = first.CreateObject("button");
  button.transform().SetParent(&panel.transform());
  panel.SetActive(false);  // the button is hidden through its parent
  GameObject& hiddenTwin = first.CreateObject("twin");
  hiddenTwin.SetActive(false);
  GameObject& gone = first.CreateObject("gone");
  rt.Destroy(gone);
  Scene& second = rt.CreateScene("Second");
  GameObject& shownTwin = second.CreateObject("twin");
  GameObject& goneTwin = second.CreateObject("gone");

  struct Row {
    const char* name;
    HiddenObjects hidden;
    GameObject* expected;
  };
  const Row rows[] = {
      {"panel", HiddenObjects::Skip, nullptr},
      {"panel", HiddenObjects::Include, &panel},
      {"button", HiddenObjects::Skip, nullptr},
      {"button", HiddenObjects::Include, &button},
      {"twin", HiddenObjects::Skip, &shownTwin},     // the hidden one comes first but is passed over
      {"twin", HiddenObjects::Include, &hiddenTwin},  // the first in load and creation order
      {"gone", HiddenObjects::Include, &goneTwin},   // the destroyed one is never found
      {"nobody", HiddenObjects::Include, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.name) + (r.hidden == HiddenObjects::Include ? " (hidden too)" : ""));
    EXPECT_EQ(FindObjectByName(rt, r.name, r.hidden), r.expected);
  }
}

}  // namespace
}  // namespace kb
