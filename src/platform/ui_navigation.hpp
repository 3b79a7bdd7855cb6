#pragma once
// Keyboard and gamepad use of the screen UI.
//
// A focus moves between the shown buttons, toggles and text fields: the arrow
// keys (and the d-pad or stick, which backends feed as the same keys) move it
// to the nearest element that way (Left and Right only within its row), Tab
// and Shift+Tab in reading order. A button marked tabOnly (a level's HUD, over
// play) is reached by Tab alone and pressed by Enter alone. Submit
// (Enter, Space, gamepad A) presses the focused element; Escape (gamepad B) presses
// the screen's back button (Button::cancel) where it has one. Only the
// top-most layer takes part: while a panel (a higher sortOrder) shows
// selectable elements, those underneath are out of reach.
//
// Each layer starts focused on its text field, if it has one, else on a
// button marked startsFocused (a screen's main action), or else on its
// first element in reading order. An element that stays shown but stops
// taking the focus (a key box once opened) hands it to the next one in
// reading order. The focus shows until the pointer is
// pressed (a mouse player sees no ring) and again from the next key on; the
// first Enter after the pointer only shows it. A text field takes the
// keyboard while it is being edited: focused by a key, by a click, or as the
// layer's starting focus. Leaving it in any way (Enter,
// Tab, Up, Down, Escape, a click elsewhere) ends the edit and calls its
// onEndEdit; Enter then moves on to the next element.
//
// The runtime runs Update once per frame right after the input sources, so a
// key it uses is swallowed before any component reads it. The focus is kept as
// an object id and resolved each frame: an element that went away (a hidden
// panel, a new scene) simply drops it.
//
// The shown elements in reading order are kept between frames and listed
// again only when the UI changes: the runtime's structure stamp (objects and
// components coming, going, showing, hiding, re-parented), a UI transform
// moving, or the screen's size. A frame in which a navigation key acts, or
// the focused element is no longer among them, lists them afresh whatever the
// stamps say, so a step always sees the layout of now (a button's
// interactable flag or a rectangle's anchors are plain fields, which no stamp
// follows).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace kb {

class RuntimeServices;
class Component;
class InputField;
class InputState;

class UiNavigation {
 public:
  static constexpr float kRepeatDelay = 0.45f;     // seconds a direction is held before it repeats
  static constexpr float kRepeatInterval = 0.15f;  // then one step per this many seconds

  UiNavigation();
  ~UiNavigation();

  void Update(RuntimeServices& rt);

  // The focused element (a Button, Toggle or InputField) if still shown, else null.
  Component* focused(const RuntimeServices& rt) const;
  bool focusVisible() const { return visible_; }
  void SetFocusVisible(bool visible) { visible_ = visible; }  // a replay starts as its recording did
  // How many times the shown elements were listed (the tests read it: it
  // stays put while the UI does).
  std::uint64_t candidateBuilds() const { return candidateBuilds_; }

  struct Candidate;  // a shown element, its screen rectangle and reading row
  // The text field being typed into, or null.
  InputField* editing(const RuntimeServices& rt) const;

  // A pointer pressed this element: it takes the focus (unshown); a text field
  // starts editing, anything else ends an edit first.
  void PointerPressed(RuntimeServices& rt, Component& element);
  // A pointer pressed beside every element: ends an edit.
  void PointerPressedNothing(RuntimeServices& rt);

  // Typing into the edited field (no field: nothing happens).
  void Type(RuntimeServices& rt, const std::string& utf8);
  void Backspace(RuntimeServices& rt);

 private:
  // The candidates of this frame: the kept list while nothing changed, else
  // listed again (always when `fresh`).
  const std::vector<Candidate>& CurrentCandidates(const RuntimeServices& rt, bool fresh);

  // The steps of Update, in the order it takes them.
  int FocusAgain(RuntimeServices& rt, const std::vector<Candidate>& cands);
  bool DirectionStep(const InputState& in, int held, float dt);
  void ArrowStep(RuntimeServices& rt, const std::vector<Candidate>& cands, int index, int direction);
  void Submit(RuntimeServices& rt, Component& current);
  void Cancel(RuntimeServices& rt, const std::vector<Candidate>& cands);
  void FocusByKey(RuntimeServices& rt, Component* element);

  void SetFocus(RuntimeServices& rt, Component* element, bool edit);
  void EndEditing(RuntimeServices& rt);
  bool Press(RuntimeServices& rt, Component& element);

  std::uint64_t focusedObject_ = 0;  // object id; 0: none
  std::vector<std::uint64_t> order_;  // last frame's elements in reading order, as object ids
  bool visible_ = true;  // until the pointer is used
  bool editing_ = false;
  int heldDirection_ = -1;  // the direction key held for repeats, -1: none
  float heldFor_ = 0.0f;

  std::vector<Candidate> candidates_;
  std::uint64_t candidatesStructure_ = 0;  // the runtime's structure stamp they were listed at; 0: never
  std::uint64_t candidatesPose_ = 0;       // the watched pose stamp then (the UI and what carries it)
  Vec2 candidatesScreen_{0.0f};
  std::uint64_t candidateBuilds_ = 0;
};

}  // namespace kb
