// The stadium's nets are lines: a grid of line pairs keeps its kind when it is
// merged into a mesh of its own, and each grid line is drawn once, end to end.
// (The catch net was once merged into a mesh that read its line pairs as
// triangles: a wall of translucent triangles, and the frame's costliest fill.)
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "content/match_scene.hpp"
#include "content/meshes.hpp"
#include "content/scenes.hpp"
#include "platform/driver.hpp"
#include "platform/render.hpp"

namespace kb {
namespace {

TEST(Meshes, AGridOfLinesCoversEachRowAndColumnOnce) {
  const int cols = 4, rows = 3, w = cols + 1;
  const auto grid = content::MakeGrid(kRight, kUp, {4.0f, 3.0f}, cols, rows, true);
  ASSERT_TRUE(grid->lines);
  ASSERT_EQ(grid->indices.size() % 2, 0u);
  std::set<std::pair<std::uint32_t, std::uint32_t>> lines;
  for (std::size_t i = 0; i < grid->indices.size(); i += 2)
    lines.insert(std::minmax(grid->indices[i], grid->indices[i + 1]));
  std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
  for (int j = 0; j <= rows; ++j) expected.insert({j * w, j * w + cols});
  for (int i = 0; i <= cols; ++i) expected.insert({i, rows * w + i});
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(grid->indices.size(), 2 * expected.size()) << "no line twice";

  const auto cells = content::MakeGrid(kRight, kUp, {4.0f, 3.0f}, cols, rows, false);
  EXPECT_FALSE(cells->lines);
  EXPECT_EQ(cells->indices.size(), static_cast<std::size_t>(6 * cols * rows));
}

TEST(Meshes, MergedMeshesKeepTheirKind) {
  Mesh net;
  content::AppendMesh(net, *content::MakeGrid(kRight, kUp, {2.0f, 2.0f}, 2, 2, true));
  content::AppendMesh(net, *content::MakeGrid(kForward, kUp, {2.0f, 2.0f}, 2, 2, true));
  EXPECT_TRUE(net.lines);
  Mesh wall;
  content::AppendMesh(wall, *content::MakeGrid(kRight, kUp, {2.0f, 2.0f}, 2, 2, false));
  EXPECT_FALSE(wall.lines);
}

TEST(Meshes, TheMatchScenesNetsAreDrawnAsLines) {
  HeadlessDriver d{1};
  Runtime& rt = d.runtime();
  content::InstallGame(rt);
  ASSERT_TRUE(rt.LoadSceneNow(content::kMatchSceneName));
  std::set<std::string> nets;
  for (MeshRenderer* mr : rt.FindObjectsOfType<MeshRenderer>()) {
    const std::string& name = mr->gameObject().name;
    if (name.find("Net") == std::string::npos || !mr->mesh) continue;
    nets.insert(name);
    EXPECT_TRUE(mr->mesh->lines) << name;
    EXPECT_EQ(mr->mesh->indices.size() % 2, 0u) << name;
  }
  EXPECT_EQ(nets, (std::set<std::string>{"AwayGoalNet", "CatchNet", "HomeGoalNet"}));
}

}  // namespace
}  // namespace kb
