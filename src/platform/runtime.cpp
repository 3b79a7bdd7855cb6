/*
 * Runs the game: it owns the loaded scenes, keeps flat lists of their components, and advances
 * everything one frame at a time in Tick. RegisterComponent puts a new component on the lists, and
 * Tick walks them phase by phase. Destroy and LoadScene only queue their work during a frame; the
 * end of Tick carries it out, destruction before scene changes. The lists hold plain pointers into
 * memory the scenes own, so a teardown has to call the end handlers first, then clear the lists,
 * then free. Coroutines live beside this, each in a slot tied to its owner component.
 */
#include "platform/runtime.hpp"

#include <algorithm>
#include <chrono>
#include <cassert>

namespace kb {

// ---------------------------------------------------------------- registry

void SceneRegistry::Add(std::string name, int buildIndex, std::function<void(Scene&)> build) {
  scenes_.push_back({std::move(name), buildIndex, std::move(build)});
}

// The target is not looked up here, so an alias may be added before the scene it names.
void SceneRegistry::AddAlias(std::string alias, const std::string& name) {
  aliases_.emplace_back(std::move(alias), name);
}

// A scene's own name wins over an alias of the same spelling. The target is searched like any
// other name, so one alias may lead to another; a chain has to end at a real name and not run in a
// circle.
const SceneInfo* SceneRegistry::Find(const std::string& name) const {
  for (const auto& s : scenes_)
    if (s.name == name) return &s;
  for (const auto& [alias, target] : aliases_)
    if (alias == name) return Find(target);
  return nullptr;
}

// A negative index matches nothing, so a scene registered with -1 can be loaded only by its name.
const SceneInfo* SceneRegistry::Find(int buildIndex) const {
  for (const auto& s : scenes_)
    if (s.buildIndex == buildIndex && buildIndex >= 0) return &s;
  return nullptr;
}

namespace {
// The default loader: an asynchronous load by name.
class AsyncSceneLoader final : public SceneLoader {
 public:
  explicit AsyncSceneLoader(Runtime& rt) : rt_(rt) {}
  // The returned operation is dropped: the caller of a SceneLoader gets no progress to watch.
  void LoadScene(const std::string& name) override { rt_.LoadSceneAsync(name); }

 private:
  Runtime& rt_;
};
}  // namespace

// ---------------------------------------------------------------- runtime

Runtime::Runtime()
    : RuntimeServices(this),
      prefs_(MakeMemoryPreferences()),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      defaultLoader_(std::make_unique<AsyncSceneLoader>(*this)),
      sceneLoader_(defaultLoader_.get()),
      survivors_(std::make_unique<Scene>(this, "DontDestroyOnLoad", -1)) {}

Runtime::~Runtime() {
  // End every component while the services they may call still exist.
  UnloadScenes(false);
  // Ending a component empties the slots of its routines, so this frees only the coroutine frames
  // that still have a handle.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
}

void Runtime::SetPreferences(std::unique_ptr<PreferencesStore> prefs) {
  prefs_ = prefs ? std::move(prefs) : MakeMemoryPreferences();
}

void Runtime::RemoveInputSource(InputSource* source) {
  inputSources_.erase(std::remove(inputSources_.begin(), inputSources_.end(), source), inputSources_.end());
}

// The loader is not owned and must outlive its use here; null goes back to the default loader.
void Runtime::SetSceneLoader(SceneLoader* l) { sceneLoader_ = l ? l : defaultLoader_.get(); }

void Runtime::SetSceneLoader(std::unique_ptr<SceneLoader> l) {
  // This frees the loader owned before, which sceneLoader_ may still point at, so the next line
  // has to follow at once. A null loader ends up as the default one.
  ownedLoader_ = std::move(l);
  SetSceneLoader(ownedLoader_.get());
}

// Every component goes on the general, by-class and unstarted lists, but on a per-frame list only
// if its hook bit is set, so a phase never visits components without that hook. Appending keeps
// each list in creation order.
void Runtime::RegisterComponent(Component& c, unsigned frameHooks, const void* classKey) {
  NoteStructureChange();
  c.creationIndex_ = nextComponentIndex_++;
  components_.push_back(&c);
  byClass_[classKey].push_back(&c);
  unstarted_.push_back(&c);
  if (frameHooks & frame_hooks::kUpdate) updaters_.push_back(&c);
  if (frameHooks & frame_hooks::kLateUpdate) lateUpdaters_.push_back(&c);
  if (frameHooks & frame_hooks::kOnGUI) guiPainters_.push_back(&c);
  if (frameHooks & frame_hooks::kClips) clipPlayers_.push_back(&c);
  // During a scene's build Awake is put off, so that it can find objects the build has yet to
  // create; BuildScene wakes these at its end.
  if (building()) pendingAwake_.push_back(&c);
}

void Runtime::IndexObject(GameObject& o) {
  objectsById_[o.id()] = &o;
  IndexTag(o);
}

void Runtime::UnindexObject(GameObject& o) {
  objectsById_.erase(o.id());
  UnindexTag(o);
}

void Runtime::IndexTag(GameObject& o) {
  // Ids grow with creation, so a new object goes at the end; a re-tagged one
  // goes to its place in id order.
  auto& list = tagged_[o.tag()];
  // With ids 3 and 9 in the list, an object with id 5 is put before 9. The finds by tag rely on
  // this order.
  auto at = std::upper_bound(list.begin(), list.end(), o.id(),
                             [](std::uint64_t id, const GameObject* g) { return id < g->id(); });
  list.insert(at, &o);
}

// Looks under the tag the object has now, so call it before the tag changes; afterwards the old
// list would keep the pointer.
void Runtime::UnindexTag(GameObject& o) {
  auto found = tagged_.find(o.tag());
  if (found == tagged_.end()) return;
  auto& list = found->second;
  list.erase(std::remove(list.begin(), list.end(), &o), list.end());
}

void Runtime::ForEachComponent(const std::function<void(Component&)>& fn) const {
  // The size is read again each round, so components that fn adds are visited too.
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; !c->destroyed()) fn(*c);
}

void Runtime::NotifyFocusChanged(bool focused) {
  // By index: a handler may add components, which are not told this time.
  for (std::size_t i = 0, n = components_.size(); i < n; ++i)
    if (Component* c = components_[i]; !c->destroyed() && c->awoken_ && c->isActiveAndEnabled())
      c->OnFocusChanged(focused);
}

// A destroyed object counts as gone from the moment it is marked, although its memory lasts until
// the end of the frame.
GameObject* Runtime::FindObjectById(std::uint64_t id) const {
  auto found = objectsById_.find(id);
  return found != objectsById_.end() && !found->second->destroyed() ? found->second : nullptr;
}

// A handle holds numbers, not a pointer, so it may be kept longer than its component: once the
// object or component has ended the result is null. Creation indices only count up, so a later
// component does not answer to an old handle.
Component* Runtime::Resolve(ComponentHandle handle) const {
  if (!handle) return nullptr;
  GameObject* o = FindObjectById(handle.objectId);
  if (!o) return nullptr;
  for (const auto& c : o->components_)
    if (c->creationIndex_ == handle.creationIndex) return c->destroyed_ ? nullptr : c.get();
  return nullptr;
}

// ---------------------------------------------------------------- scenes

Scene& Runtime::CreateScene(const std::string& name, int buildIndex) {
  scenes_.push_back(std::make_unique<Scene>(this, name, buildIndex));
  // Only the first scene becomes active by itself; creating another leaves the active one as it
  // is.
  if (!active_) active_ = scenes_.back().get();
  return *scenes_.back();
}

Scene* Runtime::activeScene() const { return active_; }

std::vector<Scene*> Runtime::loadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  return out;
}

const SceneInfo* Runtime::FindScene(const std::string& name) {
  const SceneInfo* info = registry_.Find(name);
  if (!info) log().Write("Scene not found: " + name);
  return info;
}

const SceneInfo* Runtime::FindScene(int buildIndex) {
  const SceneInfo* info = registry_.Find(buildIndex);
  if (!info) log().Write("Scene not found: build index " + std::to_string(buildIndex));
  return info;
}

// The name is looked up before anything is unloaded, so an unknown scene returns false and leaves
// the current ones running.
bool Runtime::LoadSceneNow(const std::string& name) {
  KB_CHECK_USE(!inFrame_, "LoadSceneNow(\"" + name +
                              "\") during a frame would end the components the frame is running; "
                              "LoadScene changes scenes at the end of the frame");
  const SceneInfo* info = FindScene(name);
  if (!info) return false;
  UnloadScenes(true);
  physics_->StartAfresh();
  // The tap is called between unloading and building, the last point at which the starting state
  // can be read before the new scene changes it. It gets the registered name even when the load
  // used an alias.
  if (tap_) tap_->BeforeSceneBuild(*this, info->name);
  BuildScene(*info, LoadMode::Single);
  return true;
}

bool Runtime::RequestLoad(const SceneInfo* info) {
  if (!info) return false;
  // Ready in the current frame: a request made during frame 10 is carried out at the end of frame
  // 10. One made between two Ticks waits for the end of the next.
  sceneRequests_.push_back({info, LoadMode::Single, nullptr, time_.frameCount});
  return true;
}

bool Runtime::LoadScene(const std::string& name) { return RequestLoad(FindScene(name)); }

bool Runtime::LoadScene(int buildIndex) { return RequestLoad(FindScene(buildIndex)); }

std::shared_ptr<AsyncOperation> Runtime::RequestAsync(const SceneInfo* info, LoadMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (!info) {
    // Nothing to wait for: report the (failed) load as finished.
    op->isDone = true;
    op->progress = 1.0f;
    return op;
  }
  // Progress stays at 0.9 until the scene is built, and only then goes to 1.
  op->progress = 0.9f;
  // One frame later than RequestLoad: asked for during frame 10, the scene changes at the end of
  // frame 11.
  sceneRequests_.push_back({info, mode, op, time_.frameCount + 1});
  return op;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name, LoadMode mode) {
  return RequestAsync(FindScene(name), mode);
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(int buildIndex, LoadMode mode) {
  return RequestAsync(FindScene(buildIndex), mode);
}

void Runtime::ProcessSceneRequests() {
  if (sceneRequests_.empty()) return;
  std::vector<SceneRequest> ready;
  std::vector<SceneRequest> later;
  for (auto& r : sceneRequests_) (r.readyFrame <= time_.frameCount ? ready : later).push_back(r);
  // The queue is replaced before any scene is built, so a load requested from an Awake below lands
  // in the new queue and waits for a later Tick instead of disturbing this loop.
  sceneRequests_ = std::move(later);
  // Requests run in the order they were made. Two Single loads in one frame are both built, the
  // second unloading the first.
  for (auto& r : ready) {
    if (r.mode == LoadMode::Single) {
      UnloadScenes(true);
      physics_->StartAfresh();
      if (tap_) tap_->BeforeSceneBuild(*this, r.info->name);
    }
    BuildScene(*r.info, r.mode);
    if (r.op) {
      r.op->isDone = true;
      r.op->progress = 1.0f;
    }
  }
}

void Runtime::BuildScene(const SceneInfo& info, LoadMode mode) {
  scenes_.push_back(std::make_unique<Scene>(this, info.name, info.buildIndex));
  Scene& scene = *scenes_.back();
  // An additive scene becomes active only if there is no active scene.
  if (mode == LoadMode::Single || !active_) active_ = &scene;
  // A depth rather than a flag, so that an inner build ending does not end the outer one.
  ++buildDepth_;
  info.build(scene);
  --buildDepth_;
  // The scene is complete: wake its components in creation order.
  std::vector<Component*> wake = std::move(pendingAwake_);
  pendingAwake_.clear();
  for (Component* c : wake) {
    if (c->destroyed() || c->awoken_) continue;
    if (!c->gameObject().activeInHierarchy()) continue;
    // Set before the call, so that the check above skips this component if it comes up again while
    // its Awake runs.
    c->awoken_ = true;
    c->Awake();
    // Tested afresh because Awake may have disabled, hidden or destroyed the component, or already
    // led to its OnEnable. enabledCalled_ pairs the calls: EndComponent sends OnDisable only where
    // it is set.
    if (c->enabled_ && !c->enabledCalled_ && c->gameObject().activeInHierarchy() && !c->destroyed_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
}

// Ends the loaded scenes, and with keepSurvivors false the objects kept across loads as well. The
// scenes leave scenes_ first, so a handler that asks for the active or loaded scenes during the
// teardown finds none.
void Runtime::UnloadScenes(bool keepSurvivors) {
  NoteStructureChange();
  std::vector<std::unique_ptr<Scene>> old = std::move(scenes_);
  scenes_.clear();
  active_ = nullptr;
  std::vector<Scene*> ending;
  for (auto& s : old) ending.push_back(s.get());
  if (!keepSurvivors) ending.push_back(survivors_.get());
  // Every object ends, including one already waiting for the end of the frame.
  for (Scene* s : ending)
    for (auto& o : s->objects_) {
      o->destroyed_ = true;
      DestroyObjectNow(*o);
    }
  // Drop what points into these scenes before their memory goes away.
  ForgetEndedComponents();
  // Objects queued by Destroy are about to be freed with their scene, and DestroyPending would
  // touch dead memory if they stayed. This reads o->scene_, so it has to come before old.clear().
  // Survivors that are kept stay in the queue.
  pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                       [&](GameObject* o) {
                                         return std::find(ending.begin(), ending.end(), o->scene_) != ending.end();
                                       }),
                        pendingDestroy_.end());
  old.clear();
  if (!keepSurvivors) survivors_->objects_.clear();
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
  // Only whole root objects move; a child goes with its root.
  GameObject* root = &object;
  while (root->transform().parent()) root = &root->transform().parent()->gameObject();
  if (&root->scene() == survivors_.get()) return;
  // The tree is gathered before anything moves, parent ahead of children, because the moves below
  // change the lists of the scene it comes from.
  std::vector<GameObject*> tree;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    tree.push_back(&o);
    for (Transform* c : o.transform().children()) collect(c->gameObject());
  };
  collect(*root);
  for (GameObject* o : tree) {
    Scene& from = o->scene();
    auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                           [&](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
    if (it == from.objects_.end()) continue;
    // Only ownership moves: the object stays at its address, so pointers to it hold. The erase
    // then removes the emptied slot.
    survivors_->objects_.push_back(std::move(*it));
    from.objects_.erase(it);
    o->scene_ = survivors_.get();
  }
}

bool Runtime::survivesLoads(const GameObject& object) const { return &object.scene() == survivors_.get(); }

// ---------------------------------------------------------------- destruction

void Runtime::Destroy(GameObject& object) {
  KB_CHECK_USE(&object.runtime() == this, "Destroy(\"" + object.name + "\") on a runtime the object does not belong to");
  if (object.destroyed_) return;
  NoteStructureChange();
  // The whole tree is marked at once, so finds and per-frame passes skip it from now on, while
  // OnDisable and OnDestroy wait for DestroyPending. A parent is queued before its children, which
  // the freeing order there depends on.
  std::function<void(GameObject&)> mark = [&](GameObject& o) {
    o.destroyed_ = true;
    pendingDestroy_.push_back(&o);
    for (Transform* c : o.transform().children()) mark(c->gameObject());
  };
  mark(object);
}

void Runtime::Destroy(Component& component) {
  KB_CHECK_USE(&component.runtime() == this, "Destroy(" + ClassName(typeid(component)) + " of \"" +
                                                 component.gameObject().name +
                                                 "\") on a runtime the component does not belong to");
  if (component.destroyed_) return;
  // The component is not marked yet, so it keeps running until the end of the frame. Queued twice,
  // it is still ended once, since DestroyPending skips what has already ended.
  pendingComponentDestroy_.push_back(&component);
}

// The end of one component: OnDisable if it was enabled, OnDestroy if it was
// awoken, its routines stopped. Its memory stays until ForgetEndedComponents
// has taken it off the runtime's lists.
void Runtime::EndComponent(Component& c) {
  if (c.destroyed_) return;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
  // Set between the two handlers: OnDisable still sees a live component, while in OnDestroy
  // StartRoutine refuses it. StopRoutines comes last to catch whatever the handlers started.
  c.destroyed_ = true;
  NoteStructureChange();
  c.gameObject_->ForgetLookups();
  if (c.awoken_) c.OnDestroy();
  StopRoutines(c);
}

void Runtime::DestroyObjectNow(GameObject& object) {
  // Index loop: a handler may add components to the object.
  for (std::size_t i = 0; i < object.components_.size(); ++i) EndComponent(*object.components_[i]);
  tweens_.KillTarget(object.id());
}

// One sweep serves any number of ended components, so callers end them all first and call this
// once, before freeing. The order of the remaining components is kept.
void Runtime::ForgetEndedComponents() {
  auto forget = [](std::vector<Component*>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Component* c) { return c->destroyed_; }),
               list.end());
  };
  forget(components_);
  forget(unstarted_);
  forget(updaters_);
  forget(lateUpdaters_);
  forget(guiPainters_);
  forget(clipPlayers_);
  forget(pendingComponentDestroy_);
  for (auto& [key, list] : byClass_) forget(list);
}

void Runtime::DestroyPending() {
  if (pendingComponentDestroy_.empty() && pendingDestroy_.empty()) return;
  std::vector<Component*> ended;  // destroyed on their own, their objects live on
  // An index loop, because an OnDestroy may queue more components; those are ended in this same
  // pass.
  for (std::size_t i = 0; i < pendingComponentDestroy_.size(); ++i) {
    Component* comp = pendingComponentDestroy_[i];
    if (comp->destroyed_) continue;
    EndComponent(*comp);
    ended.push_back(comp);
  }
  pendingComponentDestroy_.clear();

  // Taken out of the queue first: objects destroyed by the handlers below are marked at once but
  // freed by a later call.
  std::vector<GameObject*> dying = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  for (GameObject* o : dying) DestroyObjectNow(*o);
  // Off every list before any memory goes away.
  ForgetEndedComponents();
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RoutineEntry& e) { return e.handle == nullptr; }),
                  routines_.end());
  // Done before the objects are freed, since one of these components may sit on an object that is
  // dying too.
  for (Component* comp : ended) {
    auto& list = comp->gameObject_->components_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::unique_ptr<Component>& p) { return p.get() == comp; }),
               list.end());
  }
  // Children first (they were created later, so erase from the back).
  for (auto it = dying.rbegin(); it != dying.rend(); ++it) {
    GameObject* o = *it;
    auto& objs = o->scene_->objects_;
    objs.erase(std::remove_if(objs.begin(), objs.end(),
                              [&](const std::unique_ptr<GameObject>& p) { return p.get() == o; }),
               objs.end());
  }
}

// ---------------------------------------------------------------- finds

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  auto found = tagged_.find(tag);
  if (found == tagged_.end()) return out;
  // The list is in id order, so the result runs from the oldest object to the newest.
  for (GameObject* o : found->second)
    if (!o->destroyed() && o->activeInHierarchy()) out.push_back(o);
  return out;
}

// The first match in id order is the oldest object shown, so the answer does not depend on when
// objects were tagged.
GameObject* Runtime::FirstShown(const std::vector<GameObject*>& tagged) {
  for (GameObject* o : tagged)
    if (!o->destroyed() && o->activeInHierarchy()) return o;
  return nullptr;
}

GameObject* Runtime::FindWithTag(const std::string& tag) const {
  auto found = tagged_.find(tag);
  return found == tagged_.end() ? nullptr : FirstShown(found->second);
}

// ---------------------------------------------------------------- routines

RoutineId Runtime::StartRoutine(Component& owner, Routine routine) {
  // A refused routine is freed with the parameter, without having run.
  if (owner.destroyed() || !routine.valid()) return {};
  // From here the entry owns the coroutine frame, and Resume frees it if the routine ends on its
  // first run.
  RoutineEntry e{nextRoutineId_++, &owner, routine.Release()};
  const RoutineId id{e.id};
  if (!Resume(e)) return id;  // finished without waiting
  // Added only after the first run, so a routine that this one starts in that run, and that then
  // waits, stands ahead of it in the list.
  routines_.push_back(e);
  return id;
}

bool Runtime::Resume(RoutineEntry& e) {
  // A routine may stop itself (or its owner's routines) while it runs; its frame
  // can only be destroyed once it has suspended again.
  const Running saved = running_;
  // Resumes nest, because a routine may start another that runs at once. The outer routine's
  // record is therefore saved and put back when the inner one suspends or ends.
  running_ = {e.id, e.owner, false};
  e.handle.resume();
  const bool stopped = running_.stopped;
  running_ = saved;
  // The routine is suspended here, so its frame may be destroyed. The null handle tells the
  // callers that the slot is free.
  if (stopped || e.handle.done()) {
    e.handle.destroy();
    e.handle = nullptr;
    return false;
  }
  Arm(e);
  return true;
}

// Turns the wait the coroutine left in its promise into a moment to resume: 0.5 s asked for at
// scaled time 2.0 gives a target of 2.5. It counts from the time of the current frame, so a wait
// that overshot is not made up for by the next.
void Runtime::Arm(RoutineEntry& e) {
  const WaitRequest& w = e.handle.promise().wait;
  e.suspendFrame = time_.frameCount;
  if (w.kind == WaitRequest::Kind::Scaled) e.target = time_.time + w.seconds;
  if (w.kind == WaitRequest::Kind::Realtime) e.target = time_.unscaledTime + w.seconds;
}

// The routine that is running cannot be freed from within itself, so it is flagged and Resume
// frees it once it suspends. Slots are emptied and not erased, because ResumeRoutines may be
// walking the list by index.
void Runtime::StopRoutines(const Component& owner) {
  if (running_.owner == &owner) running_.stopped = true;
  for (auto& e : routines_)
    if (e.owner == &owner && e.handle) {
      if (e.id != running_.id) e.handle.destroy();
      e.handle = nullptr;
    }
}

// Emptied slots stay in the list until the next clean-up, so they are left out of the count.
std::size_t Runtime::routineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return e.handle != nullptr; }));
}

// Called twice a frame: after the updates for the timed, next-frame and condition waits, and after
// the GUI for the end-of-frame waits.
void Runtime::ResumeRoutines(bool endOfFrame) {
  using K = WaitRequest::Kind;
  // Routines started while this loop runs are appended and wait for a later pass.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry e = routines_[i];
    if (!e.handle) continue;
    if (e.owner->destroyed()) continue;
    const WaitRequest& w = e.handle.promise().wait;
    bool ready = false;
    // Keeps a routine from resuming in the frame it suspended in: even a wait of 0 s begun in
    // frame 10 resumes in frame 11.
    const bool later = time_.frameCount > e.suspendFrame;
    switch (w.kind) {
      case K::None: ready = true; break;
      case K::Scaled: ready = !endOfFrame && later && time_.time >= e.target; break;
      case K::Realtime: ready = !endOfFrame && later && time_.unscaledTime >= e.target; break;
      case K::NextFrame: ready = !endOfFrame && later; break;
      // The condition is called only when the routine could resume, so at most once a frame for
      // each routine; an empty one counts as true.
      case K::Until: ready = !endOfFrame && later && (!w.condition || w.condition()); break;
      // No test for a later frame: a wait begun in this frame's Update ends in this frame. A
      // routine that waits for the end of the frame again from here is not visited twice in one
      // pass, so it resumes next frame.
      case K::EndOfFrame: ready = endOfFrame; break;
    }
    if (!ready) continue;
    // A resumed routine may start or stop others (routines_ may grow): work on a copy.
    const bool alive = Resume(e);
    // Find our slot again by id; it may have been stopped while running.
    for (auto& slot : routines_)
      if (slot.id == e.id) {
        // A slot emptied while the routine ran was stopped; Resume destroyed it.
        if (slot.handle) {
          // Resume armed the copy, so the new target and suspend frame have to be written back to
          // the slot.
          slot = e;
          if (!alive) slot.handle = nullptr;
        }
        break;
      }
  }
  // Erased only after the loop, as the indices above must stay put while it runs.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RoutineEntry& e) { return e.handle == nullptr; }),
                  routines_.end());
}

// ---------------------------------------------------------------- the frame

// Component::isActiveAndEnabled, inlined for the per-frame passes.
inline bool Runtime::Runs(const Component& c) {
  // Both flags are needed: Destroy on an object marks the object at once, but its components only
  // when they end.
  return c.enabled_ && !c.destroyed_ && !c.gameObject_->destroyed_ && c.gameObject_->activeInHierarchy();
}

void Runtime::RunStarts() {
  // A waiting component becomes ready only by a structure change (added, woken,
  // enabled, shown, re-parented): with none since the last pass, none is.
  if (structureStamp_ == startsCheckedAt_) return;
  // Noted before the loop, so a change made by a Start moves the stamp on and the next frame looks
  // again.
  startsCheckedAt_ = structureStamp_;
  // Index loop: a Start may add components, which start in this pass when ready.
  bool any = false;
  for (std::size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i];
    // A component that is not ready keeps its place on the list for a later pass.
    if (c->started_ || !c->awoken_ || !Runs(*c)) continue;
    c->started_ = true;
    any = true;
    c->Start();
  }
  if (any)
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), [](const Component* c) { return c->started_; }),
                     unstarted_.end());
}

void Runtime::ForEachActive(const std::vector<Component*>& list, void (Component::*fn)()) {
  // Components added during the pass wait for the next frame.
  const std::size_t n = list.size();
  // The second test guards against a list that gets shorter during the pass.
  for (std::size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    // A component added in an Update has not started, so its first per-frame call comes after the
    // next frame's RunStarts.
    if (c->started_ && Runs(*c)) (c->*fn)();
  }
}

// Left and top are fitted first, and right and bottom get what is left, so the size never goes
// below zero. On 1280 x 720, insets of 44 left, 44 right and 21 bottom give {44, 0, 1192, 699};
// with 1000 left and 500 right, the right is cut to 280 and the width is 0. The screen size must
// not be negative, as std::clamp needs its bounds in order.
Rect Runtime::SafeArea(Vec2 screen) const {
  const float left = std::clamp(safeInsets_.x, 0.0f, screen.x), top = std::clamp(safeInsets_.y, 0.0f, screen.y);
  const float right = std::clamp(safeInsets_.z, 0.0f, screen.x - left);
  const float bottom = std::clamp(safeInsets_.w, 0.0f, screen.y - top);
  return {left, top, screen.x - left - right, screen.y - top - bottom};
}

void Runtime::Tick(float unscaledDt) {
  KB_CHECK_USE(!inFrame_, "Tick called from inside a frame (a component or routine ran the runtime's own loop)");
  struct FrameMark {
    bool& on;
    // Cleared by the destructor, so the mark goes however the frame is left.
    explicit FrameMark(bool& flag) : on(flag) { on = true; }
    ~FrameMark() { on = false; }
  } mark(inFrame_);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = frameTiming_ ? Clock::now() : Clock::time_point{};
  Clock::time_point physicsStart, physicsEnd;
  if (unscaledDt < 0.0f) unscaledDt = 0.0f;
  ++time_.frameCount;
  time_.unscaledDeltaTime = unscaledDt;
  // Everything on scaled time follows from this: at a time scale of 0 the delta is 0, so physics
  // and timed waits hold while unscaledTime runs on.
  time_.deltaTime = unscaledDt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaledDt;
  time_.realtimeSinceStartup = time_.unscaledTime;

  // Walks a copy, so a source may add or remove sources while feeding; such a change counts from
  // the next frame.
  for (InputSource* s : std::vector<InputSource*>(inputSources_)) s->Feed(input_, *this);
  // After every source and before anything reads the input, because the tap may still alter it:
  // the replay recorder rounds the stick here.
  if (tap_) tap_->AfterInput(*this);
  navigation_.Update(*this);

  RunStarts();

  // Physics in fixed steps of scaled time.
  if (frameTiming_) physicsStart = Clock::now();
  time_.physicsAccumulator += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  // The small allowance lets a sum that rounding left just short of a step still count as one.
  // With a step of 0.02 s, a frame of 0.05 s runs two steps and carries 0.01 s over to the next.
  while (time_.physicsAccumulator >= time_.fixedDeltaTime - 1e-9 && steps < time_.maxPhysicsStepsPerFrame) {
    // Code called from a step reads the fixed step as deltaTime; the frame's own value is put back
    // after the loop.
    time_.deltaTime = time_.fixedDeltaTime;
    physics_->Step(time_.fixedDeltaTime);
    time_.physicsAccumulator -= time_.fixedDeltaTime;
    ++steps;
  }
  // With a step of 0.02 s and a cap of 5, a frame of 0.2 s would run 0.1 s and drop the rest.
  // Kept, the backlog would make the following frames run the full number of steps too.
  if (steps == time_.maxPhysicsStepsPerFrame && time_.physicsAccumulator > time_.fixedDeltaTime)
    time_.physicsAccumulator = 0.0;  // too far behind: drop the backlog
  time_.deltaTime = frameDelta;
  if (frameTiming_) physicsEnd = Clock::now();

  ForEachActive(updaters_, &Component::Update);
  ResumeRoutines(false);
  tweens_.Advance(time_.deltaTime);
  const std::size_t clips = clipPlayers_.size();
  // Unlike ForEachActive this does not ask for started_, so clips advance even before the
  // component's Start.
  for (std::size_t i = 0; i < clips && i < clipPlayers_.size(); ++i)
    if (Component* c = clipPlayers_[i]; Runs(*c)) c->AdvanceClips(time_.deltaTime);
  ForEachActive(lateUpdaters_, &Component::LateUpdate);
  gui_.Clear();
  for (GuiPass pass : kGuiPassesPerFrame) {
    gui_.BeginPass(pass);
    ForEachActive(guiPainters_, &Component::OnGUI);
  }
  ResumeRoutines(true);

  // Destruction comes first, so survivors destroyed this frame are gone before a new scene's
  // components wake.
  DestroyPending();
  ProcessSceneRequests();

  // On unscaled time, so audio advances even while the time scale is 0.
  audio_.Advance(unscaledDt);
  if (tap_) tap_->AfterFrame(*this);
  input_.EndFrame();
  if (frameTiming_) {
    auto ms = [](Clock::duration d) { return std::chrono::duration<float, std::milli>(d).count(); };
    frameTimes_.physicsMs = ms(physicsEnd - physicsStart);
    // Everything but physics: input, GUI and scene changes count as scripts too. A frame of 6 ms
    // with 2 ms of physics gives 4.
    frameTimes_.scriptsMs = ms((Clock::now() - start) - (physicsEnd - physicsStart));
  }
}

}  // namespace kb
