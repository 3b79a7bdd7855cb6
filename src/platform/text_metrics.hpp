#pragma once
// How wide and tall the UI's text is, without a window: the advance widths of
// the UI's face (DejaVu Sans, regular and bold) for code points 32..255, in
// the units the desktop's glyph atlas uses. The desktop bakes the same face
// and lays glyphs out by these advances (no kerning), so a line measured here
// is the line the window draws; layouts and their tests measure with it.
//
// Sizes are the UI's font sizes: the face's ascent-to-descent height in
// pixels (reference pixels for Text::fontSize). Code points outside 32..255
// count as '?', as the desktop draws them.
#include <string>

namespace kb {

struct TextSize {
  float width = 0.0f, height = 0.0f;
};

// Width of one line of UTF-8 text.
float TextLineWidth(const std::string& line, float size, bool bold);
// Distance between baselines of two lines, and the top line's ascent.
float TextLineHeight(float size, bool bold);
float TextAscent(float size, bool bold);
// The box a text of one or more lines ('\n' separated) takes: its widest line
// by the lines' height.
TextSize MeasureText(const std::string& text, float size, bool bold);

}  // namespace kb
