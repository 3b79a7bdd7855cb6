#pragma once
// Assets the game loads by path: textures, sprites, materials, meshes, sound
// clips. All are authored in code by content/ and registered under their path;
// loading a path that is missing, or that holds another kind of asset, gives
// nothing.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace kb {

// A number no other asset of this process has, copies included. Renderers key
// their GPU copies by address; an asset freed and another made at the same
// address would otherwise pass for the old one.
class AssetSerial {
 public:
  AssetSerial() : value_(Next()) {}
  AssetSerial(const AssetSerial&) : value_(Next()) {}
  AssetSerial& operator=(const AssetSerial&) { return *this; }
  std::uint64_t value() const { return value_; }

 private:
  static std::uint64_t Next() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
  }
  std::uint64_t value_;
};

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
  std::uint64_t serial() const { return serial_.value(); }

 private:
  AssetSerial serial_;
};

// RGBA8 pixels, row 0 at the top.
class Texture : public Asset {
 public:
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAABBGGRR (byte order R, G, B, A in memory)
  std::uint64_t version = 1;          // bumped when pixels change, so GPU copies refresh
};

// A rectangle of a texture shown by UI images.
class Sprite : public Asset {
 public:
  std::shared_ptr<Texture> texture;
  Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in [0, 1]
};

class Material : public Asset {
 public:
  std::shared_ptr<Texture> mainTexture;  // may be null: colour only
  Vec4 color{1.0f};
};

// Triangle mesh. Game code may move vertices (the goal net): it writes
// `vertices` and calls MarkChanged() so renderers upload them again.
class Mesh : public Asset {
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Vec4> colors;
  std::vector<std::uint32_t> indices;  // triangles
  bool lines = false;                  // draw `indices` as line pairs instead
  std::uint64_t version = 1;
  void MarkChanged() { ++version; }
};

// 16-bit signed PCM.
class AudioClip : public Asset {
 public:
  int sampleRate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;  // interleaved
  float length() const {
    return channels > 0 && sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(channels * sampleRate) : 0.0f;
  }
};

class AssetStore {
 public:
  void Register(const std::string& path, std::shared_ptr<Asset> asset) { assets_[path] = std::move(asset); }
  // The asset at `path` if it exists and is a T, else null.
  template <class T>
  std::shared_ptr<T> Load(const std::string& path) const {
    auto it = assets_.find(path);
    if (it == assets_.end()) return nullptr;
    return std::dynamic_pointer_cast<T>(it->second);
  }
  const std::map<std::string, std::shared_ptr<Asset>>& all() const { return assets_; }

 private:
  std::map<std::string, std::shared_ptr<Asset>> assets_;
};

}  // namespace kb
