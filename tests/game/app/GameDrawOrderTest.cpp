// The order a fight, space and the credits are drawn in, read back from the screen of a started
// game on a headless GL context: the play screen's HUD lies between the world's layers, under what
// the world draws over the UI (a boss's small picture in its off-screen marker), and the popups'
// layer over all of it; in space and the credits the menus' backdrop layers lie under the robot and
// the screen's layer and those over it over the robot, each drawn once a frame; space prepared
// behind the menu goes into the game's picture of the world.
#include "game/app/DrawnGameSupport.h"

#include "game/base/GameCamera.h"
#include "game/base/GameStateMachine.h"
#include "game/entities/Enemy.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/states/GameSession.h"
#include "game/states/GameStateCredits.h"
#include "game/states/IntroState.h"
#include "game/ui/HudParts.h"
#include "renderer/Texture2DRenderTarget.h"
#include "renderer/texturedata/TextureSource.h"
#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"
#include "ui/debug/QuoinUIStatistics.h"
#include "ui/components/NamedProperty.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/quad/ComponentQuad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace GameDrawOrderTestLocal
{
using DrawnGameSupport::Pixel;

/// The robot has landed by then.
const int kMostLandingFrames = 600;
/// Far beyond the screen's edge, across the robot's heading.
const float kOffScreenDistance = 2500.0f;
/// The marker's ring, made opaque here so that whatever lies over it shows plainly.
const u32 kOpaqueRing = 0xFFFF5A3Au;
char const* const kRingCorners[] = {"colourTopLeft", "colourTopRight", "colourBottomRight", "colourBottomLeft"};
/// The side of the square read at the ring's centre: well inside the ring however it turns, and
/// inside the boss's small picture, which is centred there.
const int kSample = 8;
/// From the ring's centre, between the edge of the boss's picture (half its slot, 18) and the
/// ring's own (24).
const int kRingBand = 21;
/// The pause screen's veil darkens what lies under it to less than this share.
const float kVeiledShare = 0.5f;
/// Rounding of the blend on the way to the screen.
const int kBlendTolerance = 3;

bool IsRing(Pixel const& pixel)
{
    return std::abs(pixel[0] - 0xFF) <= kBlendTolerance && std::abs(pixel[1] - 0x5A) <= kBlendTolerance &&
           std::abs(pixel[2] - 0x3A) <= kBlendTolerance;
}

/// The brightest colour channel of the pixels.
int Brightest(std::vector<Pixel> const& pixels)
{
    int brightest = 0;
    for (Pixel const& pixel : pixels)
    {
        brightest = std::max({brightest, static_cast<int>(pixel[0]), static_cast<int>(pixel[1]), static_cast<int>(pixel[2])});
    }
    return brightest;
}

class GameDrawOrderTest : public DrawnGameSupport::DrawnGameTest
{
protected:
    /// Into the city, until the robot stands in it.
    void Fight()
    {
        Attack();
        m_session = m_game.GetCurrentSession();
        ASSERT_NE(nullptr, m_session);
        for (int frame = 0; frame < kMostLandingFrames && !Landed(); ++frame)
        {
            Frames(1);
        }
        ASSERT_TRUE(Landed());
    }

    bool Landed() { return m_session->GetSnake() != nullptr && m_session->GetSnake()->FinishedLanding(); }

    /// A boss mech far off the screen, across the robot's heading, marked on the boss HUD as its
    /// scenario marks it; it takes no harm while the test looks at it.
    Enemy* MarkedBossOffScreen()
    {
        m_session->GetHud().SetScenarioHud(SCENARIO_HUD_BOSS);
        m_session->GetHud().ShowScenarioHud();
        SnakeSegment* head = m_session->GetSnake()->GetHead();
        float const radians = (head->GetAngle() + 90.0f) * 3.14159265f / 180.0f;
        EntitySpawnInfo info;
        info.m_position =
            head->GetPos() + _Vector2<float>(std::cos(radians), std::sin(radians)) * kOffScreenDistance;
        auto* boss = static_cast<Enemy*>(
            m_game.GetEntityManager()->Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString("bossMech")));
        if (boss == nullptr)
        {
            return nullptr;
        }
        auto* group = new EnemyGroup(nullptr);
        group->AddMember(boss);
        group->SetLeader(boss);
        boss->SetGroup(group);
        boss->SetSpawnTargetPos(head->GetPos());
        boss->InitBehaviour();
        boss->SetMaxHealth(1.0e6f);
        boss->SetHealth(1.0e6f);
        return boss;
    }

    Vantle::ComponentVisual* Marker()
    {
        return dynamic_cast<Vantle::ComponentVisual*>(Vantle::UserInterfaceManager::GetInstance()->FindComponent(
            m_game.GetCurrentGameState()->GetScreen(), Vantle::AsciiString("@targetIndicatorContainer0")));
    }

    /// The ring's centre on the screen: the corner of the slot the boss's small picture is
    /// centred on.
    bool RingCentre(Vantle::ComponentVisual* marker, int& x, int& y)
    {
        Vantle::ComponentVisual* slot = HudParts::FindVisual(marker, "@target");
        if (slot == nullptr)
        {
            return false;
        }
        _Vector3<float> const centre = slot->CalculateAbsolutePosition();
        x = static_cast<int>(std::lround(centre.x));
        y = static_cast<int>(std::lround(centre.y));
        return true;
    }

    /// The square just up and left of the ring's centre, where the boss's small picture is drawn.
    std::vector<Pixel> AtRingCentre(Vantle::ComponentVisual* marker)
    {
        int x = 0;
        int y = 0;
        return RingCentre(marker, x, y) ? PixelsOnScreen(x - kSample, y - kSample, x, y) : std::vector<Pixel>();
    }

    GameSession* m_session = nullptr;
};
} // namespace GameDrawOrderTestLocal

using namespace GameDrawOrderTestLocal;

// Each step of the fight's drawing that the player sees at the marker of a boss beyond the screen's
// edge: the boss's small picture over its marker's ring, which stands whole around it, then the
// pause screen's veil over both.
TEST_F(GameDrawOrderTest, ABossPictureLiesOverItsMarkersRingAndThePauseVeilOverBoth)
{
    ASSERT_NO_FATAL_FAILURE(Fight());
    Enemy* boss = MarkedBossOffScreen();
    ASSERT_NE(nullptr, boss);
    Frames(2);
    Vantle::ComponentVisual* marker = Marker();
    ASSERT_NE(nullptr, marker);
    ASSERT_TRUE(marker->IsEnabled()) << "the off-screen boss is not marked";
    Vantle::Component* ring = HudParts::Find(marker, "@ring");
    ASSERT_NE(nullptr, ring);
    // Off the screen the marker shows its ring.
    ASSERT_TRUE(ring->IsVisible()) << "the boss is on the screen";
    for (char const* corner : kRingCorners)
    {
        Vantle::SetNamedProperty<Colour>(ring, corner, Colour(kOpaqueRing));
    }
    // The marker fades in.
    Frames(30);

    std::vector<Pixel> const fight = AtRingCentre(marker);
    ASSERT_FALSE(fight.empty());
    long const pictured = std::count_if(fight.begin(), fight.end(), [](Pixel const& pixel) { return !IsRing(pixel); });
    EXPECT_GT(pictured, static_cast<long>(fight.size() / 2)) << "the ring covers the boss's small picture";
    // The ring stands whole around the picture: beyond the picture's edge on every side of its
    // centre, however the marker turns.
    int x = 0;
    int y = 0;
    ASSERT_TRUE(RingCentre(marker, x, y));
    for (_Vector2<int> const& side : {_Vector2<int>(1, 0), _Vector2<int>(0, 1), _Vector2<int>(-1, 0), _Vector2<int>(0, -1)})
    {
        int const atX = x + side.x * kRingBand;
        int const atY = y + side.y * kRingBand;
        EXPECT_TRUE(IsRing(PixelsOnScreen(atX, atY, atX + 1, atY + 1).front()))
            << "no ring at (" << atX << ", " << atY << "), around (" << x << ", " << y << ")";
    }

    // The pause screen comes up over the frozen fight: its veil darkens the picture and the ring
    // alike, nothing of the world lies over it.
    m_game.Paused();
    Frames(2);
    std::vector<Pixel> const paused = AtRingCentre(marker);
    ASSERT_EQ(fight.size(), paused.size());
    int const brightest = Brightest(fight);
    for (size_t at = 0; at < paused.size(); ++at)
    {
        EXPECT_LT(Brightest({paused[at]}), static_cast<int>(static_cast<float>(brightest) * kVeiledShare))
            << "pixel " << at << " lies over the pause veil";
    }
}

namespace GameDrawOrderTestLocal
{
/// The two scenes the game draws with the world among the UI's layers outside a fight.
enum Scene
{
    SCENE_CREDITS,
    SCENE_SPACE,
};

/// Where a UI layer of ours lies against the robot.
struct LayerPlace
{
    i32 m_layer;
    bool m_underRobot;
};

/// Every UI layer: the menus' backdrop and background lie under the world; the screens' layer,
/// the popups, the dashboard, the notices and the debug layer over it.
LayerPlace const kLayerPlaces[] = {{1, true}, {5, true}, {9, false}, {12, false}, {13, false}, {14, false}, {20, false}};
/// The social overlay's layer is drawn only while the overlay is up, over a picture of the game.
const i32 kSocialOverlayLayer = 30;

/// Opaque and seen nowhere else in these scenes.
const u32 kMagenta = 0xFFFF00FFu;
/// Half-transparent white over the black of space: a single draw lands half way, a second one
/// brightens it to three quarters.
const u32 kHalfWhite = 0x80FFFFFFu;
const int kOnceDrawn = 0x80;
/// The quad over the robot's head: wider than the head moves in a frame.
const float kOverHeadSize = 40.0f;
/// The column of half-white squares, one a layer, down the right of the screen, clear of the
/// screens' buttons, texts and the robot.
struct SquareColumn
{
    float m_left;
    float m_top;
    float m_step;
    float m_side;
    /// Read inside each square, clear of its blended edges.
    int m_inset;
} const kColumn = {1200.0f, 150.0f, 50.0f, 24.0f, 4};
/// Frames for the menu to come back in after the credits.
const int kMenuReturnFrames = 30;

bool IsMagenta(Pixel const& pixel)
{
    return pixel[0] == 0xFF && pixel[1] == 0x00 && pixel[2] == 0xFF;
}

/// A started game shown in space and in the credits, with quads of ours put on the UI's layers.
class SceneDrawTest : public DrawnGameSupport::DrawnGameTest
{
protected:
    /// Into the scene from the main menu (the credits are left for the menu first); answers the
    /// robot shown there.
    Snake* Show(Scene scene)
    {
        if (!IsIn("main"))
        {
            m_game.ChangeState(GAME_STATE_MAIN);
            Frames(kMenuReturnFrames);
        }
        if (scene == SCENE_CREDITS)
        {
            m_game.ChangeState(GAME_STATE_CREDITS);
            Frames(3);
            auto* credits = dynamic_cast<GameStateCredits*>(m_game.GetCurrentGameState());
            return credits != nullptr ? credits->GetSnake() : nullptr;
        }
        Press("@toGame");
        Frames(3);
        auto* space = dynamic_cast<IntroState*>(m_game.GetCurrentGameState());
        return space != nullptr ? space->GetSnake() : nullptr;
    }

    /// A quad of that colour on the UI layer, centred there, on the shown state's screen.
    Vantle::ComponentQuad* AddQuad(i32 layer, _Vector2<float> const& centre, float size, u32 colour)
    {
        using namespace Vantle;
        ComponentQuad* quad = GameCore::Internal::CreateEntity<ComponentQuad>(ComponentQuad::GetTypeInfoStatic());
        SetNamedProperty(quad, "width", size);
        SetNamedProperty(quad, "height", size);
        Place(quad, centre);
        SetNamedProperty(quad, "colour", Colour(colour));
        SetNamedProperty(quad, "layer", layer);
        m_game.GetCurrentGameState()->GetScreen()->AddChild(quad, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        return quad;
    }

    /// Centres the quad there.
    static void Place(Vantle::Component* quad, _Vector2<float> const& centre)
    {
        float const size = Vantle::GetNamedProperty<float>(quad, "width");
        Vantle::SetNamedProperty(quad, "position", _Vector3<float>(centre.x - size / 2.0f, centre.y - size / 2.0f, 0.0f));
    }

    /// Where the centre of the robot's head lies in the view as the last frame drew it, in shares
    /// of the view's width and height from its top left.
    _Vector2<float> HeadInView(Snake* robot)
    {
        _Vector2<float> const at = robot->GetHead()->GetPos();
        _Vector2<float> const fromCentre = m_game.GetGameCamera()->ScreenPos3D(_Vector3<float>(at.x, at.y, 0.0f));
        return _Vector2<float>(0.5f + fromCentre.x / DrawnGameSupport::kWidth, 0.5f - fromCentre.y / DrawnGameSupport::kHeight);
    }

    /// The pixel under the centre of the robot's head on the screen.
    _Vector2<float> HeadOnScreen(Snake* robot)
    {
        _Vector2<float> const share = HeadInView(robot);
        return _Vector2<float>(share.x * DrawnGameSupport::kWidth, share.y * DrawnGameSupport::kHeight);
    }

    Pixel PixelAt(_Vector2<float> const& at)
    {
        int const x = static_cast<int>(std::lround(at.x));
        int const y = static_cast<int>(std::lround(at.y));
        return PixelsOnScreen(x, y, x + 1, y + 1).front();
    }
};

class SpaceAndCreditsLayerOrderTest : public SceneDrawTest
{
};

class SpaceAndCreditsLayerOnceTest : public SceneDrawTest
{
};

class SpaceBehindTheMenuTest : public SceneDrawTest
{
};

char const* Name(Scene scene)
{
    return scene == SCENE_SPACE ? "space" : "credits";
}
// The UI's debug layer (the touch heat map a developer turns on) lies over every frame of the
// game, the main menu's as well as space's and the credits', which draw it with their world.
TEST_F(GameDrawOrderTest, TheUIDebugLayerIsDrawnOverTheMainMenusFrames)
{
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    i32 const debugLayer = Vantle::UserInterfaceManager::kDebugLayerNumber;
    ASSERT_TRUE(IsIn("main"));
    Frames(3);
    EXPECT_EQ(debugLayer, ui->GetStatistics().GetHighestRequestedLayer());
}

} // namespace GameDrawOrderTestLocal

// A quad on each of the UI's layers in turn over the robot's head, in the credits and in space:
// the robot stands over the menus' backdrop layers and under the screen's layer and every layer
// over it.
TEST_F(SpaceAndCreditsLayerOrderTest, TheRobotLiesOverTheBackdropLayersAndUnderTheScreensLayerAndThoseOverIt)
{
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    std::set<i32> layers;
    for (u32 index = 0; index < ui->GetDrawLayerCount(); ++index)
    {
        layers.insert(ui->GetDrawLayerNumberAt(index));
    }
    std::set<i32> placed = {kSocialOverlayLayer};
    for (LayerPlace const& place : kLayerPlaces)
    {
        placed.insert(place.m_layer);
    }
    ASSERT_EQ(layers, placed) << "a UI layer has no place against the world";
    for (Scene scene : {SCENE_CREDITS, SCENE_SPACE})
    {
        Snake* robot = Show(scene);
        ASSERT_NE(nullptr, robot) << Name(scene);
        Vantle::ComponentQuad* quad = AddQuad(kLayerPlaces[0].m_layer, HeadOnScreen(robot), kOverHeadSize, kMagenta);
        for (LayerPlace const& place : kLayerPlaces)
        {
            Vantle::SetNamedProperty(quad, "layer", place.m_layer);
            Place(quad, HeadOnScreen(robot));
            Frames(1);
            Pixel const head = PixelAt(HeadOnScreen(robot));
            EXPECT_EQ(!place.m_underRobot, IsMagenta(head))
                << Name(scene) << ", UI layer " << place.m_layer << ": " << int(head[0]) << " " << int(head[1]) << " "
                << int(head[2]);
        }
    }
}

// A half-transparent square on each of the UI's layers, in the credits and in space: each is drawn
// once in a frame, not again over itself.
TEST_F(SpaceAndCreditsLayerOnceTest, EveryUILayerIsDrawnOnceAFrame)
{
    for (Scene scene : {SCENE_CREDITS, SCENE_SPACE})
    {
        ASSERT_NE(nullptr, Show(scene)) << Name(scene);
        std::vector<_Vector2<float> > squares;
        for (LayerPlace const& place : kLayerPlaces)
        {
            squares.emplace_back(kColumn.m_left + kColumn.m_side / 2.0f,
                                 kColumn.m_top + kColumn.m_step * static_cast<float>(squares.size()));
            AddQuad(place.m_layer, squares.back(), kColumn.m_side, kHalfWhite);
        }
        Frames(1);
        for (u32 index = 0; index < squares.size(); ++index)
        {
            int const left = static_cast<int>(squares[index].x - kColumn.m_side / 2.0f) + kColumn.m_inset;
            int const top = static_cast<int>(squares[index].y - kColumn.m_side / 2.0f) + kColumn.m_inset;
            int const side = static_cast<int>(kColumn.m_side) - 2 * kColumn.m_inset;
            std::vector<Pixel> const square = PixelsOnScreen(left, top, left + side, top + side);
            // The darkest pixel: a star of space drawn over a backdrop square only brightens it.
            Pixel const darkest = *std::min_element(square.begin(), square.end(), [](Pixel const& a, Pixel const& b) {
                return a[0] + a[1] + a[2] < b[0] + b[1] + b[2];
            });
            for (int channel = 0; channel < 3; ++channel)
            {
                EXPECT_NEAR(kOnceDrawn, darkest[channel], kBlendTolerance)
                    << Name(scene) << ", UI layer " << kLayerPlaces[index].m_layer << ", channel " << channel;
            }
        }
    }
}

// Space prepared behind the menu (as the screens' "StartRenderIntro" would) is drawn, robot and
// all, into the game's picture of the world while the menu stays on the screen.
TEST_F(SpaceBehindTheMenuTest, SpacePreparedBehindTheMenuIsDrawnIntoTheGamesPicture)
{
    Vantle::Texture2DRenderTarget* picture = m_game.GetWorldRenderTarget();
    ASSERT_NE(nullptr, picture);
    // Nothing has been drawn into it yet: no fight has ended.
    ASSERT_TRUE(picture->IsDirty());
    m_game.GetStateMachine()->StartStateInBackground(GAME_STATE_INTRO);
    auto* space = dynamic_cast<IntroState*>(m_game.GetStateMachine()->GetState(GAME_STATE_INTRO));
    ASSERT_NE(nullptr, space);
    ASSERT_NE(nullptr, space->GetSnake());
    Frames(1);
    ASSERT_TRUE(IsIn("main"));
    EXPECT_FALSE(picture->IsDirty());
    Vantle::TextureSource::Data* image = picture->GenerateData();
    ASSERT_NE(nullptr, image);
    unsigned int size = 0;
    u8 const* pixels = image->GetLayer(0, 0, size);
    u32 const width = image->info.width;
    u32 const height = image->info.height;
    ASSERT_EQ(static_cast<size_t>(width) * height * 4, size);
    // The picture holds the whole view, its bottom row first; the robot's grey head lies where the
    // view has it, over the black the picture is cleared to.
    _Vector2<float> const head = HeadInView(space->GetSnake());
    u32 const column = static_cast<u32>(head.x * static_cast<float>(width));
    u32 const row = static_cast<u32>((1.0f - head.y) * static_cast<float>(height));
    ASSERT_LT(column, width);
    ASSERT_LT(row, height);
    u8 const* at = pixels + (static_cast<size_t>(row) * width + column) * 4;
    EXPECT_GT(std::min({at[0], at[1], at[2]}), kBlendTolerance) << int(at[0]) << " " << int(at[1]) << " " << int(at[2]);
    picture->DestroyData(image);
}
