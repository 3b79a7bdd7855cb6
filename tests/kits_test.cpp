// Kit, shield and stadium art and the components that put it on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/kits.hpp"
#include "content/teams.hpp"
#include "platform/driver.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "presentation/ChooseTeam.hpp"
#include "presentation/SetShield.hpp"
#include "presentation/ShieldMenu.hpp"
#include "presentation/StadiumTextureController.hpp"
#include "presentation/TeamUniform.hpp"

namespace kb {
namespace {

// Pixels are packed with alpha in the top byte, so 0xFF000000 gives 255 and 0x00FFFFFF gives 0.
std::uint8_t Alpha(std::uint32_t px) { return static_cast<std::uint8_t>(px >> 24); }

TEST(KitAssets, EveryClubAndNationHasAKitAndAShieldUnderItsPath) {
  AssetStore assets;
  RegisterKitAssets(assets);
  std::vector<std::string> names = ClubKitNames();
  for (const std::string& n : NationalTeamNames()) names.push_back(n);
  // The team picker starts on Blue or Green, so these two names must be among the clubs and
  // nations or its first choice would have no art.
  ASSERT_NE(std::find(names.begin(), names.end(), "Blue"), names.end());
  ASSERT_NE(std::find(names.begin(), names.end(), "Green"), names.end());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto kit = assets.Load<Texture>("Textures/player_" + name + "_texture");
    ASSERT_NE(kit, nullptr);
    // There is one packed value for each pixel and no padding between rows. The index sums below
    // rely on the same layout.
    EXPECT_EQ(kit->pixels.size(), static_cast<std::size_t>(kit->width * kit->height));
    auto shield = assets.Load<Sprite>("Textures/Shield_" + name);
    ASSERT_NE(shield, nullptr);
    ASSERT_NE(shield->texture, nullptr);
    const Texture& t = *shield->texture;
    // A shield shape: clear corners, an opaque middle.
    EXPECT_EQ(Alpha(t.pixels.front()), 0);
    // Rows are stored one after another, so width - 1 is the far corner of the first row. The next
    // check adds half a row to height / 2 full rows: in a 64 by 64 image that is 32 * 64 + 32 =
    // 2080.
    EXPECT_EQ(Alpha(t.pixels[static_cast<std::size_t>(t.width - 1)]), 0);
    EXPECT_EQ(Alpha(t.pixels[static_cast<std::size_t>(t.height / 2 * t.width + t.width / 2)]), 255);
  }
  // A nation's kit under the shield-name path is the very texture TeamUniform gets.
  const auto nationKits = NationalTeamKits(assets);
  // Pointer equality shows that both routes share one texture in the store instead of each making
  // a copy.
  EXPECT_EQ(assets.Load<Texture>("Textures/player_" + NationalTeamNames()[0] + "_texture"), nationKits[0]);
}

TEST(KitAssets, ClubKitsAndStadiumLooksAreDistinct) {
  // A set drops equal entries, so its size matches the number of designs just when no two have the
  // same pixels. Whole pixel arrays are stored because separate textures differ as pointers even
  // when they look alike.
  std::set<std::vector<std::uint32_t>> kits, stands, crowds;
  for (const ClubKit& k : ClubKits()) kits.insert(MakeClubKitTexture(k)->pixels);
  EXPECT_EQ(kits.size(), ClubKits().size());
  AssetStore assets;
  const auto stand = StadiumStandTextures(assets);
  const auto crd = StadiumCrowdTextures(assets);
  // The loop below indexes five entries in both lists, so a wrong count has to stop the test here.
  ASSERT_EQ(stand.size(), 5u);
  ASSERT_EQ(crd.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(stand[static_cast<std::size_t>(i)], nullptr);
    ASSERT_NE(crd[static_cast<std::size_t>(i)], nullptr);
    // The letter follows the index, so i = 2 loads "Textures/Stadium_c". RegisterKitAssets is not
    // called in this test, so the stadium calls above must be enough for these paths to load.
    EXPECT_EQ(assets.Load<Texture>(std::string("Textures/Stadium_") + char('a' + i)), stand[static_cast<std::size_t>(i)]);
    stands.insert(stand[static_cast<std::size_t>(i)]->pixels);
    crowds.insert(crd[static_cast<std::size_t>(i)]->pixels);
  }
  EXPECT_EQ(stands.size(), 5u);
  EXPECT_EQ(crowds.size(), 5u);
}

TEST(KitAssets, MissingOrWrongKindGivesNothing) {
  AssetStore assets;
  RegisterKitAssets(assets);
  // This is the path that results when the team name is empty. It must load nothing, as the
  // doubled underscore leaves no name between prefix and suffix.
  EXPECT_EQ(assets.Load<Texture>("Textures/player__texture"), nullptr) << "empty kit name";
  EXPECT_EQ(assets.Load<Texture>("Textures/player_blue_texture"), nullptr) << "names are exact";
  EXPECT_EQ(assets.Load<Sprite>("Textures/Shield_"), nullptr);
  // Asking for the wrong type under a valid path must give null, not a pointer to an object of
  // another kind.
  EXPECT_EQ(assets.Load<Texture>("Textures/Shield_Blue"), nullptr) << "a sprite is not a texture";
  EXPECT_EQ(assets.Load<Sprite>("Textures/player_Blue_texture"), nullptr);
}

// --- TeamUniform -------------------------------------------------------------

struct KitFixture {
  // Builds two sides of three figures wired to one TeamUniform and stops short of running a frame.
  // The tests write their preferences first and then step, which is when the kits go on.
  HeadlessDriver d;
  std::vector<std::shared_ptr<Texture>> kits;
  // Both shared materials start without a texture, so a test can tell whether dressing the figures
  // wrote into them.
  std::shared_ptr<Material> sharedHome = std::make_shared<Material>();
  std::shared_ptr<Material> sharedAway = std::make_shared<Material>();
  // Plain pointers to components that the driver's scene owns; they are valid as long as the
  // fixture's driver is.
  std::vector<FigureRenderer*> home, away;
  TeamUniform* uniform = nullptr;

  KitFixture() {
    kits = NationalTeamKits(d.runtime().assets());
    Scene& s = d.runtime().CreateScene("Football_Match");
    uniform = &s.CreateObject("uniform").AddComponent<TeamUniform>();
    // First kits are all the component is given here. That is why the case of team 5 against
    // itself expects kit 5 on both sides, where the full match scene would change the away side.
    uniform->uniform = kits;
    for (int i = 0; i < 3; ++i) {
      // Every player of a side shares the side's material asset.
      GameObject& h = s.CreateObject("home", "PlayerTeam1");
      home.push_back(&h.AddComponent<FigureRenderer>());
      home.back()->kit = sharedHome;
      uniform->player.push_back(&h);
      GameObject& a = s.CreateObject("away", "OponentTeam");
      away.push_back(&a.AddComponent<FigureRenderer>());
      away.back()->kit = (i == 0) ? sharedHome : sharedAway;  // one away player even shares the home asset
      uniform->opponent.push_back(&a);
    }
  }
};

TEST(TeamUniform, DressesEachSideByItsStoredTeamIndex) {
  struct Case {
    int player, opponent;  // -1: key never written
    int wantPlayer, wantOpponent;
  };
  // The last valid index follows the size of the table. A stored 99 must end up here and a stored
  // -3 at 0.
  const int last = NationalTeamCount() - 1;
  const std::vector<Case> cases = {
      {0, 2, 0, 2},          // first-run defaults
      {-1, -1, 0, 0},        // keys missing
      {5, 5, 5, 5},          // same team: same kit
      {last, 1, last, 1},
      {99, -3, last, 0},     // damaged store: nearest team, never out of bounds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.player) + " vs " + std::to_string(c.opponent));
    // A new fixture for each case gives an empty preference store, which the case with missing
    // keys depends on.
    KitFixture f;
    // -1 marks a key to be left unwritten, so it cannot also serve as a stored value; the damaged
    // store is tried with -3 instead.
    if (c.player != -1) f.d.runtime().prefs().SetInt("flag_player_no", c.player);
    if (c.opponent != -1) f.d.runtime().prefs().SetInt("flag_oplayer_no", c.opponent);
    f.d.Step();
    for (FigureRenderer* r : f.home) {
      ASSERT_NE(r->kit, nullptr);
      EXPECT_EQ(r->kit->mainTexture, f.kits[static_cast<std::size_t>(c.wantPlayer)]);
    }
    for (FigureRenderer* r : f.away) EXPECT_EQ(r->kit->mainTexture, f.kits[static_cast<std::size_t>(c.wantOpponent)]);
    // After both sides are dressed, teamno holds the opponent's index, already brought into range:
    // with -3 stored it reads 0.
    EXPECT_EQ(f.uniform->teamno, c.wantOpponent);
  }
}

TEST(TeamUniform, EachBodyGetsItsOwnMaterialSoSharedAssetsStayUntouched) {
  KitFixture f;
  // A colour unlike the default, so the later comparison can tell a copied material from a newly
  // made one.
  f.sharedHome->color = Vec4(0.5f, 0.6f, 0.7f, 1.0f);
  f.d.runtime().prefs().SetInt("flag_player_no", 1);
  f.d.runtime().prefs().SetInt("flag_oplayer_no", 3);
  f.d.Step();
  // Writing a kit straight into the shared asset would dress every body that uses it, so the
  // assets must come out as they went in.
  EXPECT_EQ(f.sharedHome->mainTexture, nullptr);
  EXPECT_EQ(f.sharedAway->mainTexture, nullptr);
  // These two are on the same side and began with the same material, so the copies are made for
  // each body and not for each side.
  EXPECT_NE(f.home[0]->kit, f.home[1]->kit);
  EXPECT_EQ(f.home[0]->kit->color, f.sharedHome->color) << "the copy keeps the asset's colour";
  // The away player that shared the home asset wears the away kit all the same.
  EXPECT_EQ(f.away[0]->kit->mainTexture, f.kits[3]);
  EXPECT_EQ(f.home[0]->kit->mainTexture, f.kits[1]);
}

TEST(TeamUniform, MeshBodiesAndBodiesWithoutARendererAreHandled) {
  HeadlessDriver d;
  auto kits = NationalTeamKits(d.runtime().assets());
  Scene& s = d.runtime().CreateScene("S");
  auto& u = s.CreateObject("uniform").AddComponent<TeamUniform>();
  u.uniform = kits;
  GameObject& mesh = s.CreateObject("mesh body");
  auto& mr = mesh.AddComponent<MeshRenderer>();  // no material at all
  GameObject& bare = s.CreateObject("no renderer");
  GameObject& parent = s.CreateObject("rig");
  auto& child = s.CreateObject("figure", "Untagged", &parent.transform()).AddComponent<FigureRenderer>();
  // Four kinds of entry in one list: a mesh without a material, a body with nothing to dress, a
  // null, and a rig whose renderer sits on a child. The second and third must be passed over
  // without stopping the ones after them.
  u.player = {&mesh, &bare, nullptr, &parent};
  d.runtime().prefs().SetInt("flag_player_no", 4);
  d.Step();
  // The mesh had no material to copy, so one must have been created to carry the kit.
  ASSERT_NE(mr.material, nullptr);
  EXPECT_EQ(mr.material->mainTexture, kits[4]);
  ASSERT_NE(child.kit, nullptr);
  // The list names the parent, so the search for a renderer has to go down to its children.
  EXPECT_EQ(child.kit->mainTexture, kits[4]);
}

// --- SetShield ---------------------------------------------------------------

TEST(SetShield, ShowsTheStoredSidesShieldOrNothing) {
  struct Case {
    const char* key;
    const char* stored;  // null: never written
    const char* want;    // null: no sprite
  };
  const std::vector<Case> cases = {
      {"Local", "Red", "Textures/Shield_Red"},
      {"Visit", "Green", "Textures/Shield_Green"},
      {"Visit", nullptr, nullptr},  // "Textures/Shield_" names no asset
      {"Local", "Atlantis", nullptr},
      {"Local", "red", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + (c.stored ? c.stored : "(missing)"));
    HeadlessDriver d;
    // Without the registered art even the valid names would find no shield, and the cases that
    // expect none would pass for the wrong reason.
    RegisterKitAssets(d.runtime().assets());
    if (c.stored) d.runtime().prefs().SetString(c.key, c.stored);
    // The other side's key holds a valid team, so a component that read the wrong key would show
    // Blue's shield and fail, in the cases that expect no sprite as well.
    d.runtime().prefs().SetString(std::string(c.key) == "Local" ? "Visit" : "Local", "Blue");
    GameObject& o = d.runtime().CreateScene("S").CreateObject("shield");
    auto& image = o.AddComponent<Image>();
    // Starting with a sprite in place means that the empty cases show it being removed, not merely
    // never set.
    image.sprite = std::make_shared<Sprite>();  // whatever the scene put there
    o.AddComponent<SetShield>().localOrVisiting = c.key;
    d.Step();
    if (c.want) {
      EXPECT_EQ(image.sprite, d.runtime().assets().Load<Sprite>(c.want));
      EXPECT_TRUE(image.enabled());
    } else {
      EXPECT_EQ(image.sprite, nullptr);
      EXPECT_FALSE(image.enabled()) << "no flat box in place of a missing shield";
    }
  }
}

// --- StadiumTextureController ------------------------------------------------

TEST(StadiumTextureController, LetterPicksStandAndCrowdTextures) {
  struct Case {
    const char* stored;  // null: never written
    int want;            // -1: unchanged
  };
  // One lower-case letter from a to e is accepted and gives its distance from 'a', so "d" is 3.
  // Anything else, be it upper case, a longer string or a trailing space, must leave the stadium
  // as built.
  const std::vector<Case> cases = {{"a", 0}, {"b", 1}, {"c", 2},  {"d", 3},  {"e", 4},   {nullptr, -1},
                                   {"", -1}, {"A", -1}, {"E", -1}, {"f", -1}, {"ab", -1}, {"a ", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    HeadlessDriver d;
    if (c.stored) d.runtime().prefs().SetString("Stadium", c.stored);
    // Each slot gets a texture of its own, so a slot left alone can be told from one that was
    // given another slot's texture.
    auto built0 = std::make_shared<Texture>(), built1 = std::make_shared<Texture>(), built2 = std::make_shared<Texture>();
    std::vector<std::shared_ptr<Material>> slots;
    for (auto& t : {built0, built1, built2}) {
      slots.push_back(std::make_shared<Material>());
      slots.back()->mainTexture = t;
    }
    auto& ctl = d.runtime().CreateScene("S").CreateObject("stadium").AddComponent<StadiumTextureController>();
    ctl.StdTexture = StadiumStandTextures(d.runtime().assets());
    ctl.CrdTexture = StadiumCrowdTextures(d.runtime().assets());
    ctl.StadiumFloor = slots;
    d.Step();  // applies on start
    ctl.StadiumSelection();  // and again on request: the same result
    EXPECT_EQ(slots[1]->mainTexture, built1) << "slot 1 keeps its texture";
    if (c.want < 0) {
      EXPECT_EQ(slots[0]->mainTexture, built0);
      EXPECT_EQ(slots[2]->mainTexture, built2);
    } else {
      // One index serves both lists: "d" puts stand 3 into slot 0 and crowd 3 into slot 2.
      EXPECT_EQ(slots[0]->mainTexture, ctl.StdTexture[static_cast<std::size_t>(c.want)]);
      EXPECT_EQ(slots[2]->mainTexture, ctl.CrdTexture[static_cast<std::size_t>(c.want)]);
    }
  }
}

TEST(StadiumTextureController, ShortArraysAndFewSlotsAreSkippedNotOverrun) {
  HeadlessDriver d;
  // The letter "e" asks for index 4, which meets both limits at once. Slot 0 exists but the stand
  // list has a single entry, and the crowd list reaches index 4 but there is no slot 2. Nothing
  // can be applied, so the one material stays bare.
  d.runtime().prefs().SetString("Stadium", "e");
  auto& ctl = d.runtime().CreateScene("S").CreateObject("stadium").AddComponent<StadiumTextureController>();
  auto only = std::make_shared<Material>();
  ctl.StadiumFloor = {only};           // one slot only
  ctl.StdTexture = {std::make_shared<Texture>()};  // index 4 missing
  ctl.CrdTexture = StadiumCrowdTextures(d.runtime().assets());
  d.Step();
  EXPECT_EQ(only->mainTexture, nullptr);
}

// --- ChooseTeam / ShieldMenu ---------------------------------------------------

struct PickerFixture {
  HeadlessDriver d;
  std::shared_ptr<Material> normal = std::make_shared<Material>(), select = std::make_shared<Material>();
  ChooseTeam* picker = nullptr;
  std::vector<ShieldMenu*> shields;
  BoxCollider2D* play = nullptr;
  int matchLoads = 0;

  explicit PickerFixture(const char* key) {
    Runtime& rt = d.runtime();
    // The callback keeps a pointer to this fixture, so the fixture must stay where it was built
    // and must not be copied or moved.
    rt.registry().Add("Football_Match", 3, [this](Scene&) { ++matchLoads; });
    // The match scene answers to both spellings, so a load under either one raises the same
    // counter.
    rt.registry().AddAlias("Football_match", "Football_Match");
    Scene& s = rt.CreateScene("ShieldPicker");
    GameObject& cam = s.CreateObject("camera", "MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;
    cam.transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
    const char* names[] = {"Blue", "Red", "Green"};
    for (int i = 0; i < 3; ++i) {
      GameObject& o = s.CreateObject(std::string("shield ") + names[i]);
      o.transform().SetPosition(Vec3(-4.0f + 4.0f * static_cast<float>(i), 1.0f, 0.0f));
      // Boxes two units wide and four apart leave gaps between them. Red covers x from -1 to 1 and
      // y from 0 to 2.
      o.AddComponent<BoxCollider2D>().size = Vec2(2.0f);
      o.AddComponent<MeshRenderer>().material = normal;
      auto& sm = o.AddComponent<ShieldMenu>();
      sm.nameTeam = names[i];
      shields.push_back(&sm);
    }
    GameObject& button = s.CreateObject("play", "playbutton");
    button.transform().SetPosition(Vec3(0.0f, -3.0f, 0.0f));
    play = &button.AddComponent<BoxCollider2D>();
    play->size = Vec2(3.0f, 1.0f);
    picker = &s.CreateObject("picker").AddComponent<ChooseTeam>();
    picker->normalMaterial = normal;
    picker->selectMaterial = select;
    picker->shields = shields;
    picker->localOrVisit = key;
    // The picker is filled in completely before this first frame, because its starting choice
    // depends on the key in localOrVisit.
    d.Step();
  }
  BoxCollider2D* collider(int i) { return shields[static_cast<std::size_t>(i)]->GetComponent<BoxCollider2D>(); }
  std::shared_ptr<Material> materialOf(int i) {
    return shields[static_cast<std::size_t>(i)]->GetComponent<MeshRenderer>()->material;
  }
};

TEST(ChooseTeam, StartsOnBlueAtHomeAndGreenAway) {
  // The fixture is a temporary that lasts until the comparison is done, which is long enough to
  // read Selected from its scene.
  EXPECT_EQ(PickerFixture("Local").picker->Selected, "Blue");
  EXPECT_EQ(PickerFixture("Visit").picker->Selected, "Green");
}

TEST(ChooseTeam, DraggingAcrossShieldsSelectsEachInTurn) {
  PickerFixture f("Local");
  // The order ends on Blue, where the picker started, so every pick is a real change and the old
  // shield has to get its normal material back each time.
  for (int i : {1, 2, 0}) {
    f.picker->Pick(f.collider(i));
    EXPECT_EQ(f.picker->Selected, f.shields[static_cast<std::size_t>(i)]->nameTeam);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(f.materialOf(j), j == i ? f.select : f.normal) << "shield " << j;
  }
  // Null stands for a pointer with nothing under it, as in the gaps between shields; the last
  // choice must hold.
  f.picker->Pick(nullptr);
  EXPECT_EQ(f.picker->Selected, "Blue");
  EXPECT_EQ(f.d.runtime().prefs().GetString("Local"), "") << "only the play button stores the choice";
}

TEST(ChooseTeam, PlayButtonStoresTheChoiceUnderItsKeyAndLoadsTheMatch) {
  {
    PickerFixture f("Visit");
    f.picker->Pick(f.play);  // without choosing: the starting choice
    EXPECT_EQ(f.d.runtime().prefs().GetString("Visit"), "Green");
    EXPECT_EQ(f.d.runtime().prefs().GetString("Local"), "");
    // A frame is run before counting, so that a load which waits for the driver's step is counted
    // too.
    f.d.Step();
    EXPECT_EQ(f.matchLoads, 1);
  }
  PickerFixture f("Local");
  f.picker->Pick(f.collider(1));
  f.picker->Pick(f.play);
  EXPECT_EQ(f.d.runtime().prefs().GetString("Local"), "Red");
  EXPECT_EQ(f.materialOf(1), f.select) << "the play button leaves the selection shown";
}

TEST(ChooseTeam, PointerMapsThroughTheCameraOntoThePickingPlane) {
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  const Vec2 screen(1280.0f, 720.0f);
  auto& ortho = s.CreateObject("ortho").AddComponent<Camera>();
  ortho.orthographic = true;
  ortho.orthographicSize = 5.0f;
  ortho.transform().SetPosition(Vec3(1.0f, 2.0f, -10.0f));
  // Screen and world coordinates go through float arithmetic, so points are compared within a
  // thousandth and not for equality.
  auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; };
  // The middle of the screen must land on the camera's own x and y, here 1 and 2.
  EXPECT_TRUE(near(ChooseTeam::PointerToWorld2D(ortho, Vec2(640.0f, 360.0f), screen), Vec2(1.0f, 2.0f)));
  // The pointer's y runs down: the top-right corner is up and to the right.
  EXPECT_TRUE(near(ChooseTeam::PointerToWorld2D(ortho, Vec2(1280.0f, 0.0f), screen),
                   Vec2(1.0f + 5.0f * 1280.0f / 720.0f, 7.0f)));

  auto& persp = s.CreateObject("persp").AddComponent<Camera>();
  persp.transform().SetPosition(Vec3(0.5f, -1.0f, -8.0f));
  for (Vec2 world : {Vec2(0.0f, 0.0f), Vec2(2.5f, 1.5f), Vec2(-3.0f, -2.0f)}) {
    // A round trip from world to screen and back, which closes if the camera projects for the same
    // 1280 by 720 screen that is passed in. Screen points have y running up and the pointer has it
    // running down, hence the subtraction from the height.
    const Vec3 sp = persp.WorldToScreenPoint(Vec3(world, 0.0f));
    const Vec2 back = ChooseTeam::PointerToWorld2D(persp, Vec2(sp.x, screen.y - sp.y), screen);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
  }
}

// The whole path: a held pointer, the camera, the physics point query.
TEST(ChooseTeam, HeldPointerPicksWhatIsUnderIt) {
  PickerFixture f("Local");
  Runtime& rt = f.d.runtime();
  // Checks the physics query alone, at the centre of the Red box, so that a failure there is not
  // mistaken for a fault in the picker.
  ASSERT_NE(rt.physics().OverlapPoint2D(Vec2(0.0f, 1.0f)), nullptr) << "the point query misses the box under it";
  Camera& cam = *rt.MainCamera()->GetComponent<Camera>();
  // Works out where the pointer must be to lie over a world point, flipping y as the pointer's
  // coordinates need.
  auto pointerAt = [&](Vec3 world) {
    const Vec3 sp = cam.WorldToScreenPoint(world);
    return Vec2(sp.x, rt.screenSize().y - sp.y);
  };
  // The pointer is already over Green but not pressed. The next call keeps the position and
  // changes just the press, so the press alone must account for the new selection.
  rt.input().SetPointer(false, pointerAt(Vec3(4.0f, 1.0f, 0.0f)));
  f.d.Step();
  EXPECT_EQ(f.picker->Selected, "Blue") << "nothing happens while the pointer is up";
  rt.input().SetPointer(true, pointerAt(Vec3(4.0f, 1.0f, 0.0f)));
  f.d.Step();
  EXPECT_EQ(f.picker->Selected, "Green");
  rt.input().SetPointer(true, pointerAt(Vec3(0.2f, 1.5f, 0.0f)));  // dragged onto "Red"
  f.d.Step();
  EXPECT_EQ(f.picker->Selected, "Red");
  // Still held, the pointer moves on to the play button. That one frame must store the choice made
  // by the drag and load the match a single time.
  rt.input().SetPointer(true, pointerAt(Vec3(0.0f, -3.0f, 0.0f)));
  f.d.Step();
  EXPECT_EQ(rt.prefs().GetString("Local"), "Red");
  EXPECT_EQ(f.matchLoads, 1);
}

}  // namespace
}  // namespace kb
