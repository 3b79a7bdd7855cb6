/*
 * Paints the flat interface in screen pixels, y down, over whatever the frame already holds. Init
 * puts the regular and bold glyph atlases on the GPU; each Draw then walks the UI trees and adds
 * the GUI quads, touch stick, stats and banner, later things covering earlier ones. Flat shapes
 * become triangles in one shared batch tied to one texture, and a change of texture sends the
 * batch first, so painting order holds. Figures leave the batch: it is flushed, they are drawn in
 * 3D at once, and the flat state returns. The GL resource pointer is set just while Draw runs, so
 * the drawing helpers depend on it.
 */
#include "desktop/ui_pass.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/figure_poses.hpp"
#include "desktop/figure.hpp"
#include "desktop/mip_chain.hpp"
#include "desktop/top_card.hpp"
#include "platform/runtime.hpp"
#include "platform/text_metrics.hpp"

namespace kb::desktop {

bool UiPass::Init(std::string* error) {
  if (!LoadFont(FontWeight::Regular, regular_)) {
    if (error)
      *error = "no font found: fontconfig offers no scalable font stb_truetype can read (install fonts-dejavu-core)";
    return false;
  }
  // The fallback copies the glyph table and the atlas name, so both faces then share one GL
  // texture. Bold text still draws, in regular shapes, and batches together with regular text.
  if (!LoadFont(FontWeight::Bold, bold_)) bold_ = regular_;
  ReleaseFontLookup();
  return true;
}

// Takes the first candidate file that loads. Needs a current GL context, and creates the texture
// only once a font is there, so a failed call leaves no atlas behind.
bool UiPass::LoadFont(FontWeight weight, UiFont& out) {
  for (const std::string& file : SansFontFiles(weight))
    if (out.font.Load(file)) break;
  if (!out.font.loaded()) return false;
  // The one UI shader draws text as it draws images: it reads white texels
  // whose alpha is the glyph coverage. A desktop GL keeps one byte a texel and
  // reads it through a swizzle (a quarter of the memory); WebGL 2 has no
  // texture swizzle, so a browser gets RGBA8 texels.
  glGenTextures(1, &out.atlas);
  glBindTexture(GL_TEXTURE_2D, out.atlas);
#ifdef __EMSCRIPTEN__
  const std::vector<std::uint8_t>& coverage = out.font.coverage();
  std::vector<std::uint32_t> texels(coverage.size());
  // White in the low three bytes, coverage in the top one: coverage 0x80 gives 0x80FFFFFF, which
  // lies in little-endian memory as R, G, B = 255 and A = 128.
  for (std::size_t i = 0; i < coverage.size(); ++i) texels[i] = 0x00FFFFFFu | (std::uint32_t{coverage[i]} << 24);
  UploadWithMipmaps(texels.data(), out.font.atlasWidth(), out.font.atlasHeight(), false);
#else
  UploadCoverageWithMipmaps(out.font.coverage(), out.font.atlasWidth(), out.font.atlasHeight());
  // One parameter per channel: OpenGL ES 3.0 has no GL_TEXTURE_SWIZZLE_RGBA.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
  // Linear within the nearest mip level. Glyphs are baked at 48 pixels, so text at 18 is 2.67
  // times smaller and reads level 1, the 24 pixel one, without blending two levels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // The layout metrics stay in the font, so text can still be measured and placed after this.
  out.font.DropCoverage();
  return true;
}

void UiPass::Draw(Runtime& rt, const std::vector<GameObject*>& roots, const std::vector<Camera*>& smallViews, int width,
                  int height, const TouchOverlay& touch, const FrameStats& stats, GlResources& gl) {
  gl_ = &gl;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Bottom and top are swapped to make y grow downwards: on a 720 pixel high screen y = 0 maps to
  // +1 in clip space and y = 720 to -1.
  projection_ = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
  batchTex_ = gl.white();
  const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  const float scale = UiScale(screen);

  // The banner card keeps clear of what is drawn: the UI's boxes, gathered as
  // they are drawn, and the small views (the mini-map).
  noteBoxes_ = !stats.banner.empty();
  // Must be emptied before the tree walk, or the banner would dodge boxes from an earlier frame.
  drawnBoxes_.clear();
  const bool panelUp = DrawTree(rt, roots, screen, scale);
  if (noteBoxes_)
    for (const Camera* c : smallViews) drawnBoxes_.push_back(ViewportOnScreen(c->viewport, screen));
  // The immediate-mode GUI pass (shot and stamina bars), which a panel hides.
  if (!panelUp)
    for (const GuiDraw& d : rt.gui().draws()) AddQuad(d.rect, {0, 0, 1, 1}, d.tint, gl.TextureFor(d.texture));
  if (touch.visible) {
    AddDisc(touch.stickCentre, touch.stickRadius, {1, 1, 1, 0.18f});
    AddDisc(touch.knob, touch.stickRadius * 0.45f, {1, 1, 1, 0.45f});
  }
  if (stats.show) DrawStats(stats, scale, gl.drawCalls());
  if (!stats.banner.empty()) DrawBanner(stats.banner, screen, scale);
  // The last batch is still waiting here, so it has to go out before gl_ is cleared.
  Flush();
  // glClear leaves the depth buffer alone while depth writes are off, so they go back on for
  // whatever clears depth next.
  glDepthMask(GL_TRUE);
  gl_ = nullptr;
}

// Every drawn element of the UI trees, in draw order; the screen dims under
// the top panel. True when a panel is up.
bool UiPass::DrawTree(Runtime& rt, const std::vector<GameObject*>& roots, Vec2 screen, float scale) {
  // The keyboard focus and the text field being typed in (UI navigation).
  const Component* focus = rt.navigation().focusVisible() ? rt.navigation().focused(rt) : nullptr;
  const InputField* typingInto = rt.navigation().editing(rt);
  // A one second blink: the caret shows for the first 0.6 s and hides for 0.4 s. At 12.3 s it is
  // on, at 12.7 s off.
  const bool caretOn = std::fmod(rt.time().realtimeSinceStartup, 1.0) < 0.6;
  bool panelUp = false;
  ForEachUiInDrawOrder(roots, [&](GameObject& o, bool isTopPanel) {
    if (isTopPanel) {
      // The dimming quad is queued at the moment the walk reaches the panel, so it darkens what
      // came before and leaves the panel itself bright.
      panelUp = true;
      AddQuad({0, 0, screen.x, screen.y}, {0, 0, 1, 1}, {0, 0, 0, UiPanel::kDimAlpha}, gl_->white());
    }
    auto* r = o.GetComponent<UiRect>();
    Rect rect = r->ScreenRect(screen);
    const auto* button = o.GetComponent<Button>();
    const bool focused = focus && &focus->gameObject() == &o;
    // Noted before a press shrinks the rectangle, so the banner does not shift when a button is
    // held.
    if (noteBoxes_ && InTheCardsWay(o, rect, screen)) drawnBoxes_.push_back(rect);
    if (auto* img = o.GetComponent<Image>(); img && img->enabled()) {
      Vec4 colour = img->color;
      // A press wins over the focus tint, so a focused button still darkens. The darkening and the
      // tint both leave alpha alone.
      if (button && button->ShowsPressed()) {
        // Pressed: darker and pushed in a little.
        colour = Vec4(Vec3(colour) * 0.55f, colour.a);
        const float in = 3.0f * scale;
        rect = {rect.x + in, rect.y + in, rect.width - 2 * in, rect.height - 2 * in};
      } else if (focused) {
        colour = Vec4(glm::mix(Vec3(colour), Vec3(1.0f), 0.22f), colour.a);
      }
      AddImage(*img, rect, colour);
    }
    // Comes after the element's own image and before its text: the image serves as a backdrop and
    // the text stays readable on top.
    if (auto* figure = o.GetComponent<UiFigure>(); figure && figure->enabled())
      DrawFigure(*figure, rect, screen, static_cast<float>(rt.time().unscaledTime));
    if (focused) AddFrame(rect, std::max(3.0f, 4.0f * scale), {1.0f, 0.86f, 0.25f, 1.0f});
    if (auto* txt = o.GetComponent<Text>(); txt && txt->enabled())
      AddText(txt->text, rect, txt->fontSize * scale, txt->color, txt->align, txt->bold);
    if (auto* field = o.GetComponent<InputField>(); field && field->enabled()) {
      const bool empty = field->text.empty();
      const float pad = 14.0f * scale;
      // A field narrower than its two pads gets an inner width of 0, not a negative one. Text
      // starts at the left pad and is not clipped to this box.
      const Rect inner{rect.x + pad, rect.y, std::max(0.0f, rect.width - 2 * pad), rect.height};
      const float size = rect.height * 0.55f;
      AddText(empty ? field->placeholder : field->text, inner, size,
              empty ? Vec4(0.5f, 0.5f, 0.5f, 1.0f) : Vec4(0.1f, 0.1f, 0.1f, 1.0f), TextAlign::Left, false);
      if (field == typingInto && caretOn) {
        // The caret follows the end of the text, measured at the size and weight drawn above. In
        // an empty field it stands at the start, over the placeholder, whose width does not count.
        const float x = inner.x + (empty ? 0.0f : TextLineWidth(field->text, size, false)) + 2.0f * scale;
        AddQuad({x, rect.y + rect.height * 0.2f, std::max(2.0f, 2.5f * scale), rect.height * 0.6f}, {0, 0, 1, 1},
                {0.1f, 0.1f, 0.1f, 1.0f}, gl_->white());
      }
    }
  });
  return panelUp;
}

// A label over the picture on a dark card ("REPLAY"): top centre, or beside
// or under what the screen shows there, as far from it as the scoreboard is
// from the screen's edges.
void UiPass::DrawBanner(const std::string& text, Vec2 screen, float scale) {
  // The text stops shrinking at scale 0.75, while the gap to other boxes keeps following the real
  // scale. At scale 0.5 the size is 22.5, the card 36 high and 11.25 from the top, and the gap 6.
  const float size = 30.0f * std::max(scale, 0.75f);
  const float w = regular_.font.LineWidth(text, size) + size * 1.2f, h = size * 1.6f;
  const Rect card = PlaceTopCard({w, h}, screen, size * 0.5f, kHudMargin * scale, drawnBoxes_);
  AddQuad(card, {0, 0, 1, 1}, {0, 0, 0, 0.65f}, gl_->white());
  AddText(text, card, size, {1.0f, 0.86f, 0.25f, 1.0f}, TextAlign::Center, true);
}

// The F3 overlay, top left: the frame's times and their split, then the
// game's lines (smaller) on one dark card.
void UiPass::DrawStats(const FrameStats& stats, float scale, int drawCalls) {
  char head[160], split[160];
  std::snprintf(head, sizeof head, "%.1f fps  frame %.2f ms  draws %d", stats.fps, stats.frameMs, drawCalls);
  std::snprintf(split, sizeof split, "physics %.2f ms  scripts %.2f ms  draw %.2f ms", stats.physicsMs,
                stats.scriptsMs, stats.renderMs);
  const float size = 18.0f * std::max(scale, 0.75f), small = size * 0.8f;
  const float row = size * 1.5f, smallRow = small * 1.4f;
  float w = std::max(regular_.font.LineWidth(head, size), regular_.font.LineWidth(split, size));
  for (const std::string& l : stats.lines) w = std::max(w, regular_.font.LineWidth(l, small));
  // Must add up to the same rows the loops below step through. At scale 1 with three game lines: 2
  // * 27 + 3 * 20.16 + 5.4 = 119.88 pixels.
  const float height = 2.0f * row + static_cast<float>(stats.lines.size()) * smallRow + size * 0.3f;
  AddQuad({8, 8, w + 16, height}, {0, 0, 1, 1}, {0, 0, 0, 0.7f}, gl_->white());
  const Vec4 colour{1, 1, 0.6f, 1};
  float y = 8;
  for (const char* l : {head, split}) {
    AddText(l, {16, y, w, row}, size, colour, TextAlign::Left, false);
    y += row;
  }
  for (const std::string& l : stats.lines) {
    AddText(l, {16, y, w, smallRow}, small, colour, TextAlign::Left, false);
    y += smallRow;
  }
}

void UiPass::DrawFigure(const UiFigure& figure, const Rect& r, Vec2 screen, float seconds) {
  // Rounded outwards to whole pixels, since viewport and scissor take integers: x = 10.4 with
  // width 20 covers 10 to 31, so 21 pixels.
  const int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.x + r.width));
  const int y0 = static_cast<int>(std::floor(r.y)), y1 = static_cast<int>(std::ceil(r.y + r.height));
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  // Quads queued so far belong under the figure and need the full-screen viewport and blending, so
  // they go out before any state changes.
  Flush();
  // GL counts rows from the bottom.
  const int glY = static_cast<int>(screen.y) - y1;
  glViewport(x0, glY, w, h);
  // The viewport does not limit glClear, but the scissor does. Without it the depth clear would
  // wipe the whole screen, and without the depth mask it would clear nothing.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, glY, w, h);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);

  // The figure (feet at the origin, 1.9 tall, facing +z) seen from in front,
  // framed whole: 1 unit above and below its middle, 0.55 to either side.
  constexpr float kFov = 30.0f, kMiddle = 0.93f;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const float halfTan = std::tan(kFov * 0.5f * kDegToRad);
  // The farther of two distances, one fitting the height and one the width. With halfTan about
  // 0.268 the height needs 3.73; a box narrower than 0.55 of its height needs more, such as 6.84
  // at aspect 0.3.
  const float distance = std::max(1.0f / halfTan, 0.55f / (halfTan * aspect));
  const Mat4 eye = glm::translate(Mat4(1.0f), {0.0f, kMiddle, distance}) * glm::mat4_cast(LookRotation(-kForward));
  // The camera looks along its own +z, while glm::perspective expects the view along -z, so z is
  // mirrored after the inverse.
  const Mat4 view = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(eye);
  const Mat4 viewProj = glm::perspective(kFov * kDegToRad, aspect, 0.1f, 20.0f) * view;
  // Degrees, with spin in degrees per second: yaw 10 and spin 30 give 70 after 2 seconds.
  const float yaw = figure.yaw + figure.spin * seconds;
  const Mat4 world = glm::rotate(Mat4(1.0f), yaw * kDegToRad, kUp);

  const Texture* kitTexture = nullptr;
  const FigureLook look = LookOf(figure, false, &kitTexture);
  figure_.clear();
  BuildFigure(content::SamplePose("rest", 0.0f, true), world, IdentityQuat(), look, Vec3(eye[3]), figure_);
  gl_->SetLight(glm::normalize(Vec3(0.35f, 0.85f, 0.6f)));  // from above, in front and to the right
  gl_->DrawQuads(figure_, gl_->TextureFor(kitTexture), viewProj, true);

  // Quads queued after the figure rely on this state, so each change made above has to be undone
  // here.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y));
}

void UiPass::Flush() {
  if (batch_.empty()) return;
  gl_->DrawStream(batch_, GL_TRIANGLES, batchTex_, projection_, false);
  batch_.clear();
}

// Call this before adding vertices by hand, as they take the batch's texture. Batches are not
// reordered: image, text, image on different textures costs three draws.
void UiPass::UseTexture(GLuint tex) {
  if (tex == batchTex_) return;
  Flush();
  batchTex_ = tex;
}

// `uv` is a corner and a size, not two corners. Empty or fully transparent quads leave before
// UseTexture, so they cannot split a batch. The corners run clockwise from the top left and make
// two triangles sharing the diagonal.
void UiPass::AddQuad(const Rect& r, Vec4 uv, Vec4 c, GLuint tex) {
  if (r.width <= 0.0f || r.height <= 0.0f || c.a <= 0.0f) return;
  UseTexture(tex);
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.z, v1 = uv.y + uv.w;
  const Vertex q[4] = {V2(x0, y0, u0, v0, c), V2(x1, y0, u1, v0, c), V2(x1, y1, u1, v1, c), V2(x0, y1, u0, v1, c)};
  batch_.insert(batch_.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
}

void UiPass::AddDisc(Vec2 centre, float radius, Vec4 colour) {
  AddQuad({centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f}, {0, 0, 1, 1}, colour,
         gl_->softDisc());
}

// A frame of `thickness` pixels just outside `r` (the keyboard focus).
void UiPass::AddFrame(const Rect& r, float t, Vec4 colour) {
  // The top and bottom strips own the corners and the side strips span just the height of `r`, so
  // no pixel is covered twice. For 100 x 40 and t = 4 they are 108 x 4 and 4 x 40.
  AddQuad({r.x - t, r.y - t, r.width + 2 * t, t}, {0, 0, 1, 1}, colour, gl_->white());
  AddQuad({r.x - t, r.y + r.height, r.width + 2 * t, t}, {0, 0, 1, 1}, colour, gl_->white());
  AddQuad({r.x - t, r.y, t, r.height}, {0, 0, 1, 1}, colour, gl_->white());
  AddQuad({r.x + r.width, r.y, t, r.height}, {0, 0, 1, 1}, colour, gl_->white());
}

void UiPass::AddImage(const Image& img, const Rect& rect, Vec4 colour) {
  Rect r = rect;
  Vec4 uv{0, 0, 1, 1};
  GLuint tex = gl_->white();
  if (img.sprite && img.sprite->texture) {
    uv = img.sprite->uvRect;
    tex = gl_->TextureFor(img.sprite->texture.get());
    if (img.preserveAspect) {
      const float tw = uv.z * static_cast<float>(img.sprite->texture->width);
      const float th = uv.w * static_cast<float>(img.sprite->texture->height);
      if (tw > 0.0f && th > 0.0f) {
        // The largest size that fits, centred: a 64 x 32 sprite in a 100 x 100 box gets s =
        // min(1.5625, 3.125), so it is 100 x 50 and sits 25 pixels down.
        const float s = std::min(r.width / tw, r.height / th);
        const float w = tw * s, h = th * s;
        r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
      }
    }
  }
  const float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
  switch (img.fill) {
    case FillMethod::None:
      AddQuad(r, uv, colour, tex);
      break;
    case FillMethod::Horizontal:  // fills from the left
      AddQuad({r.x, r.y, r.width * f, r.height}, {uv.x, uv.y, uv.z * f, uv.w}, colour, tex);
      break;
    case FillMethod::Vertical:  // fills from the bottom
      // The uvs are cut by the same share as the box, so the picture is revealed and not squeezed.
      // At f = 0.25 and height 80 the quad starts 60 pixels down, is 20 high and shows the
      // sprite's bottom quarter.
      AddQuad({r.x, r.y + r.height * (1.0f - f), r.width, r.height * f},
             {uv.x, uv.y + uv.w * (1.0f - f), uv.z, uv.w * f}, colour, tex);
      break;
    case FillMethod::Radial: {  // clockwise from the top
      // At least one step is made below, so an empty fill has to stop here.
      if (f <= 0.0f) break;
      UseTexture(tex);
      // Steps grow with the fill to keep wedges near 7.5 degrees: 48 for a full image, 24 for
      // half. Corners lie at 45 degrees in the unit box, so a full image meets each one at the end
      // of a step.
      const int steps = std::max(1, static_cast<int>(48.0f * f));
      const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
      auto point = [&](float a) {
        // Walk the rectangle's edge: a ray from the centre clipped to the box.
        const float dx = std::sin(a), dy = -std::cos(a);
        // The result is a fraction of the box, used for both position and uv. Angle 0 gives (0.5,
        // 0), a quarter turn (1, 0.5). The large stand-by value avoids dividing by zero and lets
        // the other axis decide.
        const float sx = std::abs(dx) > 1e-6f ? 0.5f / std::abs(dx) : 1e9f;
        const float sy = std::abs(dy) > 1e-6f ? 0.5f / std::abs(dy) : 1e9f;
        const float s = std::min(sx, sy);
        return Vec2(0.5f + dx * s, 0.5f + dy * s);
      };
      const Vertex centre = V2(c.x, c.y, uv.x + uv.z * 0.5f, uv.y + uv.w * 0.5f, colour);
      for (int i = 0; i < steps; ++i) {
        const Vec2 a = point(6.2831853f * f * static_cast<float>(i) / static_cast<float>(steps));
        const Vec2 b = point(6.2831853f * f * static_cast<float>(i + 1) / static_cast<float>(steps));
        batch_.push_back(centre);
        batch_.push_back(V2(r.x + a.x * r.width, r.y + a.y * r.height, uv.x + uv.z * a.x, uv.y + uv.w * a.y, colour));
        batch_.push_back(V2(r.x + b.x * r.width, r.y + b.y * r.height, uv.x + uv.z * b.x, uv.y + uv.w * b.y, colour));
      }
      break;
    }
  }
}

void UiPass::AddText(const std::string& text, const Rect& r, float size, Vec4 colour, TextAlign align,
                            bool boldFont) {
  const UiFont& face = boldFont ? bold_ : regular_;
  const Font& font = face.font;
  if (!font.loaded() || text.empty() || size <= 0.0f) return;
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Empty lines are kept, so "a\n" counts as two lines and the block is centred as such. Lines are
  // split at newlines alone and never wrapped.
  while (true) {
    const std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  const float lh = font.LineHeight(size);
  // Centres the whole block, then drops from its top to the first baseline. Two lines of 20 in a
  // box of 100 start 30 down, plus the ascent.
  float baseline = r.y + (r.height - lh * static_cast<float>(lines.size())) * 0.5f + font.Ascent(size);
  std::vector<GlyphQuad> quads;
  for (const std::string& line : lines) {
    const float w = TextLineWidth(line, size, boldFont);
    float x = r.x;
    // A line wider than the box makes this offset negative and sticks out equally on both sides.
    if (align == TextAlign::Center) x = r.x + (r.width - w) * 0.5f;
    if (align == TextAlign::Right) x = r.x + r.width - w;
    font.Layout(line, size, x, baseline, quads);
    baseline += lh;
  }
  const GLuint tex = face.atlas;
  for (const GlyphQuad& q : quads)
    AddQuad({q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0}, {q.s0, q.t0, q.s1 - q.s0, q.t1 - q.t0}, colour, tex);
}

}  // namespace kb::desktop
