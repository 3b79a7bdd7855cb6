#pragma once
// The runtime: scenes, the frame loop, time, routines and the services every
// component reaches through `runtime()`.
//
// One frame (Tick):
//   1. input sources write the input state; the UI navigation reads it (and
//      swallows the keys it used);
//   2. Start for every component not yet started that is active and enabled;
//   3. physics: fixed steps of 0.02 s from an accumulator of scaled time (at
//      most maxPhysicsStepsPerFrame), each followed by its contact and trigger
//      reports; deltaTime reads the fixed step meanwhile;
//   4. Update of every component; 5. routines; 6. tweens; 7. animation clips;
//   8. LateUpdate; 9. OnGUI twice (layout pass, repaint pass; gui.hpp);
//   10. end-of-frame routines;
//   11. destruction of destroyed objects, then a pending scene change;
//   12. sound playback advances; one-frame input flags clear.
// Components run in creation order within each step. Everything is on one
// thread; nothing here is safe to call from another.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/animation.hpp"
#include "platform/assets.hpp"
#include "platform/audio.hpp"
#include "platform/game_object.hpp"
#include "platform/gui.hpp"
#include "platform/input.hpp"
#include "platform/input_tap.hpp"
#include "platform/log.hpp"
#include "platform/physics.hpp"
#include "platform/preferences.hpp"
#include "platform/random.hpp"
#include "platform/routine.hpp"
#include "platform/runtime_services.hpp"
#include "platform/scene.hpp"
#include "platform/services.hpp"
#include "platform/session.hpp"
#include "platform/time.hpp"
#include "platform/tween.hpp"
#include "platform/ui_navigation.hpp"

namespace kb {

// A scene the game can load: a name, a build index and the function that
// builds its objects.
struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  std::function<void(Scene&)> build;
};

class SceneRegistry {
 public:
  void Add(std::string name, int buildIndex, std::function<void(Scene&)> build);
  // Another name that opens the same scene (names are otherwise exact).
  void AddAlias(std::string alias, const std::string& name);
  const SceneInfo* Find(const std::string& name) const;
  const SceneInfo* Find(int buildIndex) const;
  const std::vector<SceneInfo>& all() const { return scenes_; }

 private:
  std::vector<SceneInfo> scenes_;
  std::vector<std::pair<std::string, std::string>> aliases_;
};

enum class LoadMode { Single, Additive };

// Progress of an asynchronous scene load; done on a later frame.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
};

// Loads a scene behind a loading screen. The default loads asynchronously.
class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  virtual void LoadScene(const std::string& name) = 0;
};

class Runtime final : public RuntimeServices {
 public:
  Runtime();
  ~Runtime() override;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // --- services (each has a silent default; Set* replaces it, not owned unless unique_ptr) ---
  Log& log() { return *log_; }
  void SetLog(Log* log) { log_ = log ? log : &defaultLog_; }
  PreferencesStore& prefs() { return *prefs_; }
  void SetPreferences(std::unique_ptr<PreferencesStore> prefs);
  InputState& input() override { return input_; }
  // Keyboard and gamepad focus of the screen UI; updated after the input sources.
  UiNavigation& navigation() { return navigation_; }
  const UiNavigation& navigation() const { return navigation_; }
  // Grows whenever an object or component comes or goes, shows or hides, or
  // changes parent: the shape of the scene that lists built from it (the UI
  // navigation's candidates) depend on. GameObject, Component and Transform
  // note their own changes; a list keeps its stamp and rebuilds when it moves.
  std::uint64_t structureStamp() const override { return structureStamp_; }
  void NoteStructureChange() override { ++structureStamp_; }

  // What the last Tick spent on the physics steps and on everything else
  // (input, the components' steps, routines, tweens, clips, GUI), in wall
  // milliseconds; measured only while timing is on (the debug overlay's), so
  // the headless game and its benchmarks pay nothing for it.
  struct FrameTimes {
    float physicsMs = 0.0f;
    float scriptsMs = 0.0f;
  };
  void SetFrameTiming(bool on) { frameTiming_ = on; }
  const FrameTimes& frameTimes() const { return frameTimes_; }
  void AddInputSource(InputSource* source) { inputSources_.push_back(source); }
  // The one watcher of what reaches the game (a replay recorder or player;
  // input_tap.hpp), or null. Not owned.
  void SetInputTap(InputTap* tap) { tap_ = tap; }
  InputTap* inputTap() const { return tap_; }
  // Whether a Tick is running now (UI presses made between frames and inside
  // one are told apart by replays).
  bool inFrame() const { return inFrame_; }
  void RemoveInputSource(InputSource* source);
  Random& random() { return random_; }
  Time& time() { return time_; }
  const Time& time() const override { return time_; }
  float deltaTime() const { return time_.deltaTime; }
  void SetTimeScale(float s) { time_.timeScale = s < 0.0f ? 0.0f : s; }
  float timeScale() const { return time_.timeScale; }
  PhysicsWorld& physics() { return *physics_; }
  AudioSystem& audio() override { return audio_; }
  void SetAudioBackend(AudioBackend* backend) { audio_.SetBackend(backend ? backend : &silentAudio_); }
  Tweens& tweens() { return tweens_; }
  Gui& gui() { return gui_; }
  AssetStore& assets() { return assets_; }
  Advertising& ads() { return *ads_; }
  void SetAdvertising(Advertising* a) { ads_ = a ? a : &silentAds_; }
  Browser& browser() { return *browser_; }
  void SetBrowser(Browser* b) { browser_ = b ? b : &silentBrowser_; }
  AndroidBridge& android() { return *android_; }
  void SetAndroidBridge(AndroidBridge* b) { android_ = b ? b : &silentAndroid_; }
  Clipboard& clipboard() { return *clipboard_; }
  void SetClipboard(Clipboard* c) { clipboard_ = c ? c : &memoryClipboard_; }
  Application& application() { return *app_; }
  // The state one run carries between scenes (session.hpp); ends with the runtime.
  Session& session() { return session_; }
  void SetApplication(Application* a) { app_ = a ? a : &defaultApp_; }
  SceneLoader& sceneLoader() { return *sceneLoader_; }
  void SetSceneLoader(SceneLoader* l);  // not owned; null restores the default
  void SetSceneLoader(std::unique_ptr<SceneLoader> l);  // owned by the runtime

  // Whether anyone sees the frames (a window or a screenshot). Headless runs
  // leave it off, and components skip work that only changes how the frame
  // looks (a head turning toward the ball); such work never feeds back into
  // play, which the golden match test checks by playing a match both ways.
  bool framesDrawn() const { return framesDrawn_; }
  void SetFramesDrawn(bool drawn) { framesDrawn_ = drawn; }

  // Screen size in pixels (UI layout, GUI pass, WorldToScreenPoint).
  Vec2 screenSize() const override { return screen_; }
  void SetScreenSize(Vec2 s) { screen_ = s; }
  // The part of a screen of `screen` pixels clear of notches and rounded
  // corners, where root UI is laid out: the screen less the insets (pixels
  // from the left, top, right and bottom edges) a backend reports.
  Rect SafeArea(Vec2 screen) const override;
  void SetSafeAreaInsets(Vec4 leftTopRightBottom) { safeInsets_ = leftTopRightBottom; }

  // --- scenes ---
  SceneRegistry& registry() { return registry_; }
  // Builds an empty scene now and adds it to the loaded scenes (tests, fixtures).
  Scene& CreateScene(const std::string& name, int buildIndex = -1);
  // Builds a registered scene now, replacing the loaded ones (the first scene of
  // a run, or a test). Returns false for an unknown name.
  bool LoadSceneNow(const std::string& name);
  // Replaces the loaded scenes at the end of this frame.
  bool LoadScene(const std::string& name);
  bool LoadScene(int buildIndex);
  // Loads on a later frame; Additive keeps the loaded scenes.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single);
  // By build index: part of the runtime's scene loading, though no scene loads this way yet.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
  // The scene loaded last by name (not additively), or null.
  Scene* activeScene() const;
  std::vector<Scene*> loadedScenes() const;
  // Moves a root object (and its children) into the scene that survives loads.
  void DontDestroyOnLoad(GameObject& object);
  bool survivesLoads(const GameObject& object) const;

  // Destroys at the end of the frame (children too). Safe to call twice.
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // --- finds (active objects only; creation order; tags from an index) ---
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  GameObject* FindWithTag(const std::string& tag) const;
  // FindWithTag("MainCamera"), without the look-up by name: game code asks
  // for it many times a frame.
  GameObject* MainCamera() const { return FirstShown(*mainCameras_); }
  // First component of class T on an active object, in creation order. A
  // final class is looked up in its own list (the same components in the
  // same order, without a cast of every other one); any other class walks
  // every component.
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : Candidates<T>())
      if (!c->destroyed() && c->gameObject().activeInHierarchy())
        if (auto* t = As<T>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : Candidates<T>())
      if (!c->destroyed() && c->gameObject().activeInHierarchy())
        if (auto* t = As<T>(c)) out.push_back(t);
    return out;
  }
  // Every live component, in creation order.
  void ForEachComponent(const std::function<void(Component&)>& fn) const override;
  // ForEachOfClass<T>(fn): every live component of class T (runtime_services.hpp).
  GameObject* FindObjectById(std::uint64_t id) const override;
  // The component a handle names, or null once it (or its object) is destroyed.
  Component* Resolve(ComponentHandle handle) const;
  // The object a handle names, or null once it is destroyed.
  GameObject* Resolve(ObjectHandle handle) const { return handle ? FindObjectById(handle.objectId) : nullptr; }

  // --- the frame ---
  void Tick(float unscaledDt);
  // The application lost or regained the user's focus (the backend calls this
  // between frames): every active and enabled component hears OnFocusChanged.
  void NotifyFocusChanged(bool focused);

  // --- routines (Component::StartRoutine calls these) ---
  RoutineId StartRoutine(Component& owner, Routine routine) override;
  void StopRoutines(const Component& owner) override;
  std::size_t routineCount() const;

  // Internal: component and object bookkeeping.
  void RegisterComponent(Component& c, unsigned frameHooks, const void* classKey) override;
  void IndexObject(GameObject& o) override;
  void UnindexObject(GameObject& o) override;
  void IndexTag(GameObject& o) override;
  void UnindexTag(GameObject& o) override;
  bool building() const override { return buildDepth_ > 0; }
  std::uint64_t NextObjectId() override { return nextObjectId_++; }

 private:
  const std::vector<Component*>* ComponentsOfClass(const void* classKey) const override {
    auto found = byClass_.find(classKey);
    return found == byClass_.end() ? nullptr : &found->second;
  }
  // The components a find for T looks at: those added as T when T is final
  // (no other can be one), else all of them.
  template <class T>
  const std::vector<Component*>& Candidates() const {
    if constexpr (std::is_final_v<T>) {
      const std::vector<Component*>* list = ComponentsOfClass(ClassKey<std::remove_cv_t<T>>());
      return list ? *list : noComponents_;
    } else {
      return components_;
    }
  }
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }
  struct RoutineEntry {
    std::uint64_t id;
    Component* owner;
    Routine::Handle handle;
    double target = 0.0;          // for timed waits: when to resume
    std::int64_t suspendFrame = 0;
  };
  void ResumeRoutines(bool endOfFrame);
  bool Resume(RoutineEntry& e);  // false when finished
  void Arm(RoutineEntry& e);
  void RunStarts();
  void DestroyPending();
  void DestroyObjectNow(GameObject& object);
  void EndComponent(Component& c);
  void ForgetEndedComponents();
  void UnloadScenes(bool keepSurvivors);
  void BuildScene(const SceneInfo& info, LoadMode mode);
  const SceneInfo* FindScene(const std::string& name);  // logs a missing scene
  const SceneInfo* FindScene(int buildIndex);
  bool RequestLoad(const SceneInfo* info);
  std::shared_ptr<AsyncOperation> RequestAsync(const SceneInfo* info, LoadMode mode);
  void ProcessSceneRequests();
  void ForEachActive(const std::vector<Component*>& list, void (Component::*fn)());
  static GameObject* FirstShown(const std::vector<GameObject*>& tagged);
  static bool Runs(const Component& c);

  Time time_;
  StderrLog defaultLog_;
  Log* log_ = &defaultLog_;
  std::unique_ptr<PreferencesStore> prefs_;
  InputState input_;
  UiNavigation navigation_;
  std::vector<InputSource*> inputSources_;
  InputTap* tap_ = nullptr;
  Random random_;
  std::unique_ptr<PhysicsWorld> physics_;
  SilentAudioBackend silentAudio_;
  AudioSystem audio_{&silentAudio_};
  Tweens tweens_;
  Gui gui_;
  AssetStore assets_;
  SilentAdvertising silentAds_;
  Advertising* ads_ = &silentAds_;
  SilentBrowser silentBrowser_;
  Browser* browser_ = &silentBrowser_;
  SilentAndroidBridge silentAndroid_;
  AndroidBridge* android_ = &silentAndroid_;
  MemoryClipboard memoryClipboard_;
  Clipboard* clipboard_ = &memoryClipboard_;
  Session session_;
  bool inFrame_ = false;  // Tick is running (misuse checks)
  DefaultApplication defaultApp_;
  Application* app_ = &defaultApp_;
  std::unique_ptr<SceneLoader> defaultLoader_;
  std::unique_ptr<SceneLoader> ownedLoader_;
  SceneLoader* sceneLoader_ = nullptr;
  Vec2 screen_{1280.0f, 720.0f};
  Vec4 safeInsets_{0.0f};
  bool framesDrawn_ = false;

  // Declared before the scenes: objects leave these as they are freed.
  std::unordered_map<std::string, std::vector<GameObject*>> tagged_;  // id order per tag
  const std::vector<GameObject*>* mainCameras_ = &tagged_["MainCamera"];  // an entry never erased
  std::unordered_map<std::uint64_t, GameObject*> objectsById_;

  SceneRegistry registry_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> survivors_;
  Scene* active_ = nullptr;
  struct SceneRequest {
    const SceneInfo* info;
    LoadMode mode;
    std::shared_ptr<AsyncOperation> op;
    std::int64_t readyFrame;  // applied at the end of this frame or later
  };
  std::vector<SceneRequest> sceneRequests_;

  // Creation order. A component leaves these lists once it has ended and
  // before its memory is freed.
  std::vector<Component*> components_;
  std::vector<Component*> unstarted_;
  std::vector<Component*> updaters_;      // the frame_hooks lists
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> guiPainters_;
  std::vector<Component*> clipPlayers_;
  std::unordered_map<const void*, std::vector<Component*>> byClass_;  // by ClassKey
  const std::vector<Component*> noComponents_;
  std::vector<Component*> pendingAwake_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<RoutineEntry> routines_;
  struct Running {
    std::uint64_t id = 0;
    const Component* owner = nullptr;
    bool stopped = false;
  };
  Running running_;  // the routine executing right now, if any
  std::uint64_t nextRoutineId_ = 1;
  std::uint64_t nextComponentIndex_ = 1;
  std::uint64_t nextObjectId_ = 1;
  std::uint64_t structureStamp_ = 1;
  std::uint64_t startsCheckedAt_ = 0;  // the structure stamp of RunStarts' last look
  bool frameTiming_ = false;
  FrameTimes frameTimes_;
  int buildDepth_ = 0;
};

}  // namespace kb
