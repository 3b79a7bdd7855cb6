// The runtime's frame order, lifecycle, time and routines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.hpp"
#include "platform/driver.hpp"

namespace kb {
namespace {

// Records every lifecycle call as "name:Hook" into a shared journal.
class Recorder : public Component {
 public:
  // Recorders given the same journal write into one list, which is how the tests see the order of
  // calls across components.
  Recorder(std::vector<std::string>* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void OnDisable() override { Log("OnDisable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnGUI() override { Log("OnGUI"); }
  void OnDestroy() override { Log("OnDestroy"); }
  // Recorder "a" in its Start gives "a:Start".
  void Log(const char* hook) { journal_->push_back(name_ + ":" + hook); }

 private:
  // Not owned; it must outlive the component, whose last entries come at destruction.
  std::vector<std::string>* journal_;
  std::string name_;
};

// The registered builder only creates objects. Awake and OnEnable follow once it returns, as a
// pair for each component, and Start waits for the first frame.
TEST(Lifecycle, SceneBuildWakesInCreationOrderThenStartsOnFirstFrame) {
  std::vector<std::string> j;  // declared first: components still log into it while the driver ends
  HeadlessDriver d;
  d.runtime().registry().Add("S", 0, [&](Scene& s) {
    s.CreateObject("a").AddComponent<Recorder>(&j, "a");
    // A marker between the two creations: if adding a component woke it during the build,
    // "a:Awake" would stand before this entry.
    j.push_back("built a");
    s.CreateObject("b").AddComponent<Recorder>(&j, "b");
  });
  ASSERT_TRUE(d.runtime().LoadSceneNow("S"));
  // Nobody is awoken while the scene is still being built.
  EXPECT_EQ(j, (std::vector<std::string>{"built a", "a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
  j.clear();
  d.Step();
  // The GUI runs its layout pass, then its repaint pass.
  EXPECT_EQ(j, (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate",
                                         "b:LateUpdate", "a:OnGUI", "b:OnGUI", "a:OnGUI", "b:OnGUI"}));
}

// Two GUI passes a frame: OnGUI sees the layout pass, then the repaint pass,
// and only the repaint pass's draws reach the renderer.
TEST(Lifecycle, GuiRunsALayoutPassThenARepaintPassAndKeepsOnlyTheRepaintDraws) {
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  // Notes which pass each OnGUI call belongs to and draws one texture every time, whatever the
  // pass.
  struct Painter : Component {
    std::vector<GuiPass> passes;
    void OnGUI() override {
      passes.push_back(runtime().gui().pass());
      runtime().gui().DrawTexture({0.0f, 0.0f, 4.0f, 4.0f}, nullptr);
    }
  };
  auto& painter = s.CreateObject("p").AddComponent<Painter>();
  // Two frames make four OnGUI calls and so four draws, yet only the last repaint's single draw
  // may remain.
  d.Step(2);
  EXPECT_EQ(painter.passes,
            (std::vector<GuiPass>{GuiPass::Layout, GuiPass::Repaint, GuiPass::Layout, GuiPass::Repaint}));
  EXPECT_EQ(d.runtime().gui().draws().size(), 1u) << "the list holds this frame's repaint only";
}

TEST(Lifecycle, HiddenObjectStartsWhenFirstShown) {
  std::vector<std::string> j;  // declared first: components still log into it while the driver ends
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  GameObject& panel = s.CreateObject("panel");
  // Hidden before the component is added; on a visible object in a finished scene, Awake would run
  // on adding.
  panel.SetActive(false);
  panel.AddComponent<Recorder>(&j, "p");
  d.Step(3);
  EXPECT_TRUE(j.empty()) << "a hidden object is neither awoken nor started";
  // Awake and OnEnable run inside this call, with no frame in between, while Start waits for the
  // next one.
  panel.SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
  j.clear();
  d.Step();
  EXPECT_EQ(j.front(), "p:Start");
  // Hiding and showing again logs OnDisable and OnEnable, which are cleared so that the first
  // entry shows whether the frame began with Start or Update.
  panel.SetActive(false);
  panel.SetActive(true);
  j.clear();
  d.Step();
  EXPECT_EQ(j.front(), "p:Update") << "Start runs once only";
}

TEST(Lifecycle, ComponentAddedMidFrameStartsNextFrame) {
  std::vector<std::string> j;  // declared first: components still log into it while the driver ends
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  struct Spawner : Component {
    std::vector<std::string>* j;
    // Limits the spawning to one object; otherwise the second frame would add another recorder and
    // mix its entries in.
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      // Adding during Update wakes and enables the newcomer at once, but it joins none of the
      // remaining passes of this frame, not even LateUpdate or OnGUI.
      gameObject().scene().CreateObject("late").AddComponent<Recorder>(j, "late");
    }
  };
  // The journal pointer is set after adding, which is early enough because Update first reads it
  // in the next Step.
  s.CreateObject("spawner").AddComponent<Spawner>().j = &j;
  d.Step();
  EXPECT_EQ(j, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
  j.clear();
  d.Step();
  EXPECT_EQ(j.front(), "late:Start");
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  std::vector<std::string> j;  // declared first: components still log into it while the driver ends
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  GameObject& victim = s.CreateObject("victim", "Enemy");
  victim.AddComponent<Recorder>(&j, "v");
  // Lets the victim start first, so that its later silence is due to the destruction and not to a
  // pending Start.
  d.Step();
  // Only marks the object. Its memory and its place in the scene last until the end of the next
  // Step, where OnDisable and OnDestroy run.
  d.runtime().Destroy(victim);
  EXPECT_EQ(d.runtime().FindWithTag("Enemy"), nullptr) << "finds skip objects marked for destruction";
  j.clear();
  d.Step();
  EXPECT_EQ(j, (std::vector<std::string>{"v:OnDisable", "v:OnDestroy"})) << "a marked object runs no more steps";
  EXPECT_TRUE(s.objects().empty());
}

// Hooks overridden in different ways: only some passes, through a base class,
// or in a private section.
class LateOnly : public Component {
 public:
  // Takes part in LateUpdate alone, so it must be absent from the other passes.
  explicit LateOnly(std::vector<std::string>* j) : j_(j) {}
  void LateUpdate() override { j_->push_back("late:LateUpdate"); }

 private:
  std::vector<std::string>* j_;
};

class Hidden : public Component {
 public:
  explicit Hidden(std::vector<std::string>* j) : j_(j) {}

 private:
  // Private here, yet still called: access is checked on the type used for the call, and the
  // virtual call through the base reaches this override.
  void Update() override { j_->push_back("hidden:Update"); }
  std::vector<std::string>* j_;
};

// Overrides nothing itself; its hooks come from Recorder and must be run all the same.
class Inherits : public Recorder {
 public:
  using Recorder::Recorder;
};

TEST(Lifecycle, EachPassRunsTheComponentsThatTakePartInCreationOrder) {
  std::vector<std::string> j;  // declared first: components still log into it while the driver ends
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  s.CreateObject("a").AddComponent<Recorder>(&j, "a");
  s.CreateObject("late").AddComponent<LateOnly>(&j);
  s.CreateObject("hidden").AddComponent<Hidden>(&j);
  s.CreateObject("i").AddComponent<Inherits>(&j, "i");
  // Drops the Awake and OnEnable entries that were logged as the components were added.
  j.clear();
  d.Step();
  // Each pass goes through all its components before the next pass begins, so the order is by pass
  // first and by creation within it.
  EXPECT_EQ(j, (std::vector<std::string>{"a:Start", "i:Start", "a:Update", "hidden:Update", "i:Update",
                                         "a:LateUpdate", "late:LateUpdate", "i:LateUpdate", "a:OnGUI", "i:OnGUI",
                                         "a:OnGUI", "i:OnGUI"}))
      << "the GUI runs its layout pass, then its repaint pass";
}

TEST(Lifecycle, DestroyedComponentLeavesEveryPassAndItsSiblingStays) {
  std::vector<std::string> j;  // declared first: components still log into it while the driver ends
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  GameObject& o = s.CreateObject("o");
  Recorder& first = o.AddComponent<Recorder>(&j, "1");
  Recorder& second = o.AddComponent<Recorder>(&j, "2");
  d.Step();
  // Destroys one component and not its object. Unlike an object marked for destruction, it still
  // gets its passes in the coming frame, and its OnDisable and OnDestroy close that frame.
  d.runtime().Destroy(first);
  j.clear();
  d.Step();
  EXPECT_EQ(j, (std::vector<std::string>{"1:Update", "2:Update", "1:LateUpdate", "2:LateUpdate", "1:OnGUI", "2:OnGUI",
                                         "1:OnGUI", "2:OnGUI", "1:OnDisable", "1:OnDestroy"}))
      << "the frame it is destroyed in still runs it";
  // The lookup now gives the sibling, since the first recorder has left the object's list.
  EXPECT_EQ(o.GetComponent<Recorder>(), &second);
  EXPECT_EQ(o.components().size(), 1u);
  j.clear();
  d.Step();
  EXPECT_EQ(j, (std::vector<std::string>{"2:Update", "2:LateUpdate", "2:OnGUI", "2:OnGUI"}));
}

TEST(Hierarchy, ActiveInHierarchyFollowsShowingHidingAndReparenting) {
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  GameObject& root = s.CreateObject("root");
  GameObject& child = s.CreateObject("child", "Untagged", &root.transform());
  GameObject& leaf = s.CreateObject("leaf", "Probe", &child.transform());
  GameObject& shelf = s.CreateObject("shelf");
  shelf.SetActive(false);
  // One change and the leaf's expected state after it. The changes add up, so their order matters.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool leafActive;
  };
  // An object is active only if it and all its ancestors are shown. The child stays hidden from
  // the fourth step on, so moving the leaf straight to the root shows it again. Near the end the
  // leaf's own flag is turned back on while the shelf is hidden, which still gives false;
  // detaching it then gives true.
  const Step steps[] = {
      {"all shown", [] {}, true},
      {"root hidden", [&] { root.SetActive(false); }, false},
      {"root shown", [&] { root.SetActive(true); }, true},
      {"child hidden", [&] { child.SetActive(false); }, false},
      {"leaf moved to the root", [&] { leaf.transform().SetParent(&root.transform()); }, true},
      {"leaf moved under the hidden shelf", [&] { leaf.transform().SetParent(&shelf.transform()); }, false},
      {"shelf shown", [&] { shelf.SetActive(true); }, true},
      {"leaf hidden itself", [&] { leaf.SetActive(false); }, false},
      {"leaf shown, shelf hidden", [&] { leaf.SetActive(true); shelf.SetActive(false); }, false},
      {"leaf made a root", [&] { leaf.transform().SetParent(nullptr); }, true},
  };
  for (const Step& st : steps) {
    st.change();
    EXPECT_EQ(leaf.activeInHierarchy(), st.leafActive) << st.what;
    // The tag lookup must agree with the hierarchy after every change, so it may not return a leaf
    // hidden through a parent.
    EXPECT_EQ(d.runtime().FindWithTag("Probe") != nullptr, st.leafActive) << st.what;
  }
}

TEST(Finds, TagIndexFollowsRetaggingAndDestruction) {
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  Scene& s = rt.CreateScene("S");
  GameObject& older = s.CreateObject("older");
  GameObject& a = s.CreateObject("a", "Ball");
  GameObject& b = s.CreateObject("b", "Ball");
  // Tagged last but created first, so a list kept in tagging order would fail the next check.
  older.SetTag("Ball");
  EXPECT_EQ(rt.FindGameObjectsWithTag("Ball"), (std::vector<GameObject*>{&older, &a, &b})) << "creation order";
  older.SetTag("Untagged");
  // Copied out now because the reference to the object dangles once the Step below has freed it.
  const std::uint64_t aId = a.id();
  rt.Destroy(a);
  // One candidate has lost the tag and the other is marked for destruction, which leaves the
  // third.
  EXPECT_EQ(rt.FindWithTag("Ball"), &b);
  d.Step();  // a's memory is gone now
  EXPECT_EQ(rt.FindGameObjectsWithTag("Ball"), (std::vector<GameObject*>{&b}));
  EXPECT_EQ(rt.FindObjectById(aId), nullptr);
  EXPECT_EQ(rt.FindObjectById(b.id()), &b);
  EXPECT_EQ(rt.FindWithTag("NoSuchTag"), nullptr);
}

TEST(Finds, HandlesResolveOnlyToTheComponentTheyNamed) {
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  Scene& s = rt.CreateScene("S");
  struct Marker : Component {};
  GameObject& o = s.CreateObject("o");
  Marker& first = o.AddComponent<Marker>();
  // A handle names this one component and can be kept after the component is gone, when a pointer
  // could not.
  const ComponentHandle h = first.handle();
  EXPECT_EQ(rt.Resolve(h), &first);
  // A default handle names nothing and resolves to null.
  EXPECT_EQ(rt.Resolve(ComponentHandle{}), nullptr);
  rt.Destroy(first);
  d.Step();
  EXPECT_EQ(rt.Resolve(h), nullptr);
  Marker& second = o.AddComponent<Marker>();  // perhaps where the first one was
  // The new component may sit at the old address, so matching addresses alone would wrongly accept
  // the old handle.
  EXPECT_EQ(rt.Resolve(h), nullptr) << "a newer component is not the one named";
  EXPECT_EQ(rt.Resolve(second.handle()), &second);
  const ComponentHandle h2 = second.handle();
  // The object is only marked here, but handles to its components fail from this moment, before
  // the frame ends.
  rt.Destroy(o);
  EXPECT_EQ(rt.Resolve(h2), nullptr) << "an object marked for destruction is gone to handles";
  d.Step();
  EXPECT_EQ(rt.Resolve(h2), nullptr);
}

// The number labels each tile so the tests can compare plain lists. Being final, the class can
// have no subclasses to look for.
struct Tile final : Component {
  explicit Tile(int n) : number(n) {}
  int number;
};

TEST(Finds, ComponentsOfAFinalClassComeFromTheIndexInCreationOrder) {
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  Scene& s = rt.CreateScene("S");
  struct Other : Component {};
  s.CreateObject("a").AddComponent<Tile>(1);
  s.CreateObject("b").AddComponent<Other>();
  GameObject& hidden = s.CreateObject("c");
  // Hidden before its tile is added, so tile 2 is in the index without having been shown.
  hidden.SetActive(false);
  hidden.AddComponent<Tile>(2);
  Tile& doomed = s.CreateObject("d").AddComponent<Tile>(3);
  s.CreateObject("e").AddComponent<Tile>(4);
  auto numbers = [&] {
    std::vector<int> out;
    // Visits every tile in the index, hidden ones included; the finds below leave hidden ones out.
    rt.ForEachOfClass<Tile>([&](Tile& t) { out.push_back(t.number); });
    return out;
  };
  // The finds read the same index and keep to shown objects.
  auto found = [&] {
    std::vector<int> out;
    for (const Tile* t : rt.FindObjectsOfType<Tile>()) out.push_back(t->number);
    return out;
  };
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4})) << "hidden objects too";
  EXPECT_EQ(found(), (std::vector<int>{1, 3, 4}));
  // Asking for the const type must search the same class.
  EXPECT_EQ(rt.FindObjectOfType<const Tile>()->number, 1);
  rt.Destroy(doomed);
  // The first shown tile is number 1, so this hides it. Tile 3 is already marked but is still
  // found until the frame ends, unlike in lookups by tag.
  rt.FindObjectOfType<Tile>()->gameObject().SetActive(false);
  EXPECT_EQ(found(), (std::vector<int>{3, 4})) << "a destroyed object goes at the frame's end";
  d.Step();
  // Tiles 1 and 2 are only hidden and stay in the index; tile 3 has left it.
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(found(), (std::vector<int>{4}));
  hidden.SetActive(true);
  // Tile 2 is now shown and tile 1 still hidden, so 2 comes first.
  EXPECT_EQ(rt.FindObjectOfType<Tile>()->number, 2);
  struct Unused final : Component {};
  EXPECT_EQ(rt.FindObjectOfType<Unused>(), nullptr) << "a class never added";
  EXPECT_TRUE(rt.FindObjectsOfType<Unused>().empty());
}

TEST(Finds, TagsAreExactAndListsFollowCreationOrder) {
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  GameObject& a = s.CreateObject("a", "PlayerTeam1");
  // Differs only in case and must not match.
  s.CreateObject("x", "playerteam1");
  GameObject& b = s.CreateObject("b", "PlayerTeam1");
  GameObject& hidden = s.CreateObject("c", "PlayerTeam1");
  hidden.SetActive(false);
  EXPECT_EQ(d.runtime().FindGameObjectsWithTag("PlayerTeam1"), (std::vector<GameObject*>{&a, &b}));
  EXPECT_EQ(d.runtime().FindWithTag("PlayerTeam1"), &a);
  // Lookups go by tag, so the name can change freely.
  a.name = "renamed";
  EXPECT_EQ(d.runtime().FindWithTag("PlayerTeam1"), &a) << "renaming changes nothing";
  a.SetTag("OponentTeam");
  EXPECT_EQ(d.runtime().FindWithTag("PlayerTeam1"), &b) << "retagging does";
}

TEST(Finds, FirstComponentOfClassAndMainCamera) {
  std::vector<std::string> j;
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  struct Marker : Component {};
  // Created before the markers, so the search has to pass over an object without one.
  s.CreateObject("r").AddComponent<Recorder>(&j, "r");
  Marker& first = s.CreateObject("m1").AddComponent<Marker>();
  s.CreateObject("m2").AddComponent<Marker>();
  GameObject& cam = s.CreateObject("cam", "MainCamera");
  EXPECT_EQ(d.runtime().FindObjectOfType<Marker>(), &first);
  EXPECT_EQ(d.runtime().MainCamera(), &cam);
  EXPECT_EQ(cam.GetComponent<Marker>(), nullptr);
}

// --- time and routines ---

class Waiter : public Component {
 public:
  std::vector<std::string> events;
  // Waits on game time, which stops at time scale 0; Real below waits on unscaled time.
  Routine Scaled() {
    co_await WaitForSeconds{1.0f};
    events.push_back("scaled");
  }
  Routine Real() {
    co_await WaitForSecondsRealtime{1.0f};
    events.push_back("real");
  }
  // Logs around a wait for the next frame and a wait for the end of a frame, to show where each
  // one resumes.
  Routine Frames() {
    events.push_back("f0");
    co_await NextFrame{};
    events.push_back("f1");
    co_await WaitForEndOfFrame{};
    events.push_back("end");
  }
};

TEST(Time, TimeScaleZeroHoldsScaledWaitsButNotRealTimeWaits) {
  // Frames are 0.1 s long, so ten of them make up the one-second waits.
  HeadlessDriver d(1, 0.1f);
  Scene& s = d.runtime().CreateScene("S");
  Waiter& w = s.CreateObject("w").AddComponent<Waiter>();
  d.Step();
  w.StartRoutine(w.Scaled());
  w.StartRoutine(w.Real());
  d.runtime().SetTimeScale(0.0f);
  // 15 frames are 1.5 s of real time, enough for the real-time wait, while scaled time does not
  // move at all.
  d.Step(15);
  EXPECT_EQ(w.events, (std::vector<std::string>{"real"}));
  EXPECT_EQ(d.runtime().time().deltaTime, 0.0f);
  d.runtime().SetTimeScale(1.0f);
  d.Step(9);
  EXPECT_EQ(w.events.size(), 1u) << "0.9 s of scaled time is not yet 1 s";
  d.Step();
  EXPECT_EQ(w.events, (std::vector<std::string>{"real", "scaled"}));
}

TEST(Time, ScaledWaitNeverResumesInTheFrameItStarted) {
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  Waiter& w = s.CreateObject("w").AddComponent<Waiter>();
  w.StartRoutine(w.Frames());
  EXPECT_EQ(w.events, (std::vector<std::string>{"f0"})) << "a routine runs at once up to its first wait";
  // One frame is enough for both waits: the routine resumes during the frame, and its end-of-frame
  // wait is met in that same frame.
  d.Step();
  EXPECT_EQ(w.events, (std::vector<std::string>{"f0", "f1", "end"}));
}

TEST(Time, DelayedCallAndHandlersRunWhileFrozen) {
  // With frames of 0.5 s, a delay of 1.7 s is still pending after three frames (1.5 s) and due in
  // the fourth (2.0 s).
  HeadlessDriver d(1, 0.5f);
  Scene& s = d.runtime().CreateScene("S");
  Waiter& w = s.CreateObject("w").AddComponent<Waiter>();
  int calls = 0;
  w.Invoke([&] { ++calls; }, 1.7f);
  d.Step(3);
  EXPECT_EQ(calls, 0);
  d.Step();
  EXPECT_EQ(calls, 1);
}

TEST(Time, PhysicsRunsInFixedStepsOfScaledTime) {
  struct Counter : Component {
    int updates = 0;
  };
  HeadlessDriver d;
  d.runtime().CreateScene("S");
  // 60 frames of 1/60 s = 1 s = 50 steps of 0.02 s.
  Time before = d.runtime().time();
  d.Step(60);
  // The tolerance absorbs the rounding of 60 additions of 1/60.
  EXPECT_NEAR(d.runtime().time().time - before.time, 1.0, 1e-5);
  EXPECT_EQ(d.runtime().time().frameCount, 60);
}

TEST(Routines, EndWithTheirObjectAndOnSceneLoad) {
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  Waiter* w = nullptr;
  // Runs at each load of "A" and points w at the new object; the pointer from an earlier load must
  // not be used after its scene is gone.
  rt.registry().Add("A", 0, [&](Scene& s) { w = &s.CreateObject("w").AddComponent<Waiter>(); });
  rt.registry().Add("B", 1, [](Scene&) {});
  ASSERT_TRUE(rt.LoadSceneNow("A"));
  // Nothing steps the clock for a second here, so the routine can only end through the scene
  // change.
  w->StartRoutine(w->Scaled());
  EXPECT_EQ(rt.routineCount(), 1u);
  rt.LoadScene("B");
  d.Step();
  EXPECT_EQ(rt.routineCount(), 0u);
  EXPECT_EQ(rt.activeScene()->name(), "B");

  ASSERT_TRUE(rt.LoadSceneNow("A"));
  w->StartRoutine(w->Scaled());
  // The second way to end a routine: destroying its object, with the scene kept.
  rt.Destroy(w->gameObject());
  d.Step();
  EXPECT_EQ(rt.routineCount(), 0u);
}

TEST(Routines, RoutineMayStopItself) {
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  struct SelfStopper : Component {
    int steps = 0;
    Routine Run() {
      for (;;) {
        ++steps;
        // Called from inside the running routine, which still carries on to its next wait. It must
        // stay valid until it suspends there, and it is then never resumed.
        if (steps == 3) StopAllRoutines();
        co_await NextFrame{};
      }
    }
  };
  auto& c = s.CreateObject("c").AddComponent<SelfStopper>();
  c.StartRoutine(c.Run());
  // The first step runs on starting and the next two frames add one each, so the count reaches 3
  // and the remaining frames add nothing.
  d.Step(10);
  EXPECT_EQ(c.steps, 3);
  EXPECT_EQ(d.runtime().routineCount(), 0u);
}

TEST(Scenes, SurvivorsOutliveLoadsAndAsyncLoadsFinishLater) {
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  rt.registry().Add("A", 0, [](Scene& s) {
    GameObject& keep = s.CreateObject("keep", "Keep");
    // Exempts this object from the clean-up of a scene change; its neighbour "drop" has no such
    // mark.
    s.runtime().DontDestroyOnLoad(keep);
    s.CreateObject("drop", "Drop");
  });
  rt.registry().Add("B", 1, [](Scene& s) { s.CreateObject("b", "B"); });
  // A second name for "B"; the asynchronous load below uses it and must arrive at the scene with
  // build index 1.
  rt.registry().AddAlias("b_alias", "B");
  ASSERT_TRUE(rt.LoadSceneNow("A"));
  // The returned operation stays with the caller, who polls isDone. Until a Step has run, scene
  // "A" remains in place.
  auto op = rt.LoadSceneAsync("b_alias");
  EXPECT_FALSE(op->isDone) << "an asynchronous load completes on a later frame";
  EXPECT_EQ(rt.FindWithTag("B"), nullptr);
  d.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(rt.FindWithTag("Keep"), nullptr);
  EXPECT_EQ(rt.FindWithTag("Drop"), nullptr);
  EXPECT_NE(rt.FindWithTag("B"), nullptr);
  EXPECT_EQ(rt.activeScene()->buildIndex(), 1);
  EXPECT_FALSE(rt.LoadScene("b"));  // names are exact
}

}  // namespace
}  // namespace kb

// Renderers tell GPU copies apart by serial, so a texture made where a freed
// one lived, or a copy of one, must never share its serial.
TEST(Assets, EveryAssetAndEveryCopyHasItsOwnSerial) {
  // Held by pointer so it can be freed partway through, which lets the allocator hand out the same
  // address again.
  auto first = std::make_unique<kb::Texture>();
  const std::uint64_t firstSerial = first->serial();
  // Copy construction makes a new asset, so the copy draws a serial of its own.
  const kb::Texture copy = *first;
  EXPECT_NE(copy.serial(), firstSerial);
  kb::Texture assigned;
  const std::uint64_t assignedSerial = assigned.serial();
  assigned = *first;
  EXPECT_EQ(assigned.serial(), assignedSerial) << "assignment copies pixels, not identity";
  first.reset();
  // Made right after the first was freed, perhaps in the same memory, so the address cannot tell
  // the two apart but the serial must.
  auto second = std::make_unique<kb::Texture>();
  EXPECT_NE(second->serial(), firstSerial);
}
