#pragma once
// The phone's own keyboard for the game's text fields in a browser. A canvas
// cannot bring it up; a text box of the page can: when a finger taps a field,
// the page focuses its hidden box (#name-input) with the field's text, and
// each change the person types there comes back as the field's whole text.
// On the desktop the calls only keep the state (a window has a real keyboard).
#include <optional>
#include <string>

namespace kb::desktop {

// The field being typed into was tapped: show the keyboard with its text and
// its character limit (0: none).
void ShowPhoneKeyboard(const std::string& text, int characterLimit);
// The edit ended: the page's box lets the keyboard go.
void HidePhoneKeyboard();
bool PhoneKeyboardShown();

// The page's box changed: its whole text, kept until the game's next frame.
void SetPhoneKeyboardText(const std::string& utf8);
// The text typed since the last call, if any.
std::optional<std::string> TakePhoneKeyboardText();

}  // namespace kb::desktop
