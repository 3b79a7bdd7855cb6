#include "platform/input.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kb {

float InputState::GetAxis(std::string_view name) const {
  if (name == "Horizontal") return horizontal_;
  if (name == "Vertical") return vertical_;
  return 0.0f;
}

void InputState::SetAxis(std::string_view name, float value) {
  value = std::clamp(value, -1.0f, 1.0f);
  if (name == "Horizontal") horizontal_ = value;
  if (name == "Vertical") vertical_ = value;
}

void InputState::SetKey(Key k, bool held) {
  const auto i = Index(k);
  if (swallowed_[i]) {
    if (held) return;
    swallowed_[i] = false;  // released: the next press counts again
  }
  if (held && !held_[i]) down_[i] = true;
  if (!held && held_[i]) up_[i] = true;
  held_[i] = held;
}

void InputState::Swallow(Key k) {
  const auto i = Index(k);
  swallowed_[i] = held_[i];
  held_[i] = false;
  down_[i] = false;
}

void InputState::SetPointer(bool held, Vec2 position) {
  if (held && !pointerHeld_) pointerDown_ = true;
  if (!held && pointerHeld_) pointerUp_ = true;
  pointerHeld_ = held;
  pointerPosition_ = position;
}

void InputState::ReleaseAll() {
  for (std::size_t i = 0; i < held_.size(); ++i) SetKey(static_cast<Key>(i), false);
  SetPointer(false, pointerPosition_);
  horizontal_ = 0.0f;
  vertical_ = 0.0f;
}

void InputState::EndFrame() {
  down_.fill(false);
  up_.fill(false);
  pointerDown_ = false;
  pointerUp_ = false;
}

}  // namespace kb

namespace kb {

namespace {

// Bit i set for flags[i], eight flags a multiply: a bool is one byte holding
// 0 or 1, eight bytes read as one little-endian word put flag k at bit 8k,
// and the multiply moves it to bit 56 + k with no two partial products on
// the same bit. The replay recorder asks every frame.
template <std::size_t N>
std::uint32_t FlagBits(const std::array<bool, N>& flags) {
  static_assert(N <= 32 && sizeof(bool) == 1 && std::endian::native == std::endian::little);
  std::uint8_t bytes[(N + 7) / 8 * 8] = {};
  std::memcpy(bytes, flags.data(), N);
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < N; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, bytes + i, 8);
    bits |= static_cast<std::uint32_t>((eight * 0x0102040810204080ull) >> 56) << i;
  }
  return bits;
}

}  // namespace

InputState::Held InputState::held() const {
  Held h;
  h.keys = FlagBits(held_);
  h.swallowed = FlagBits(swallowed_);
  h.pointer = pointerHeld_;
  h.device = lastDevice_;
  h.horizontal = horizontal_;
  h.vertical = vertical_;
  return h;
}

void InputState::Restore(const Held& h) {
  for (std::size_t i = 0; i < held_.size(); ++i) {
    held_[i] = (h.keys >> i) & 1u;
    swallowed_[i] = (h.swallowed >> i) & 1u;
  }
  down_.fill(false);
  up_.fill(false);
  pointerHeld_ = h.pointer;
  pointerDown_ = pointerUp_ = false;
  lastDevice_ = h.device;
  horizontal_ = h.horizontal;
  vertical_ = h.vertical;
}

}  // namespace kb
