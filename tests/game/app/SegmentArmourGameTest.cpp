// Armour bought in the armoury is laid over the robot's segment bodies in the segment atlas: the
// started game is drawn on a headless GL context and a segment's body read back in the fight.
#include "GameStartSupport.h"

#include "core/base/MissingNames.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeSegmentProperties.h"
#include "game/robot/SnakeWorld.h"
#include "game/states/GameSession.h"
#include "game/states/GameStateWeapons.h"
#include "game/states/StoreUICallbacks.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/HeadlessGLContext.h"
#include "renderer/MatrixManager.h"

#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
namespace SegmentArmourGameTestLocal
{
/// The surface: one texel of a 64-texel body frame to a pixel or so.
constexpr int kSurfaceSide = 96;
/// Bought armour levels, each an upgrade item of the colour ("RedUpgrade1" to "RedUpgrade4").
constexpr int kCrystalLevel = 4;
/// Frames a fight takes at most to land the robot.
constexpr int kMostLandingFrames = 900;

char const* const kColourNames[] = {"red", "orange", "yellow", "green", "blue", "purple"};

/// The crystal armour (level 4) is a light cyan: blue and green well over red, and light. No body
/// colour with its border and glow is both.
bool IsCrystalArmour(std::array<u8, 4> const& pixel)
{
    return pixel[2] > 170 && pixel[1] > 150 && pixel[2] > pixel[0] + 30 && pixel[1] > pixel[0] + 20;
}

class SegmentArmourGameTest : public GameStartSupport::StartedGameTest
{
protected:
    void SetUp() override
    {
        // The context is current while the game loads, so its shaders and textures are made on it.
        m_context = std::make_unique<VantleRendererTest::HeadlessGLContext>(kSurfaceSide, kSurfaceSide);
        if (!m_context->IsValid())
        {
            GTEST_SKIP() << "no headless GL: " << m_context->GetError();
        }
        // Textures upload through a format table of this context, not one an earlier test made.
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        StartedGameTest::SetUp();
    }

    void TearDown() override
    {
        if (m_context && m_context->IsValid())
        {
            StartedGameTest::TearDown();
        }
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink());
        m_display.reset();
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        m_context.reset();
    }

    /// The display, made once the game runs on the bundle: the built-in programs the sprites draw
    /// with, at the surface's size, fed the matrices.
    void MakeDisplay()
    {
        if (m_display)
        {
            return;
        }
        m_display = std::make_unique<Vantle::DisplayManagerIphone>();
        m_display->Init(nullptr, nullptr, false);
        m_display->SetRenderResolution(kSurfaceSide, kSurfaceSide);
        m_display->SetWindowSize(0, kSurfaceSide, 0, kSurfaceSide);
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink(&Vantle::GLES2ShaderManager::FeedMatrix));
    }

    /// Buys the armour of a colour up to the level in the armoury, paying for every step, and
    /// leaves.
    void BuyArmour(SegmentColour::Colour colour, int level)
    {
        m_game.ChangeState(GAME_STATE_WEAPONS);
        Run(3);
        ASSERT_NE(nullptr, dynamic_cast<GameStateWeapons*>(m_game.GetStateMachine()->GetCurrentState()));
        UICallback_SetWeaponTab tab(m_game);
        tab.Call(nullptr, {Vantle::UICallback::Parameter(Vantle::AsciiString(kColourNames[colour]))});
        UICallback_LevelUpColour upgrade(m_game, m_game.GetParts());
        Inventory& store = *m_game.GetInventory();
        for (int step = 1; step <= level; ++step)
        {
            std::string item = std::string(kColourNames[colour]) + "Upgrade" + std::to_string(step);
            item[0] = static_cast<char>(item[0] - 'a' + 'A');
            InventoryItem* upgradeItem = store.GetItem(Vantle::AsciiString(item.c_str()));
            ASSERT_NE(nullptr, upgradeItem) << item;
            store.AddMoney(static_cast<unsigned long long>(upgradeItem->GetCost()));
            upgrade.Call(nullptr, {});
        }
        m_game.ChangeState(GAME_STATE_MAIN);
        Run(3);
    }

    /// ATTACK, then frames until the robot has landed in the city.
    Snake* FightUntilLanded()
    {
        Attack();
        Snake* robot = SnakeWorld::GetInstance().m_snake;
        for (int frame = 0; robot != nullptr && frame < kMostLandingFrames && !robot->FinishedLanding(); ++frame)
        {
            Run(1);
        }
        return robot != nullptr && robot->FinishedLanding() ? robot : nullptr;
    }

    /// The first attached segment of a body colour, head to tail.
    static SnakeSegment* FirstBody(Snake& robot)
    {
        for (SnakeSegment* segment = robot.GetHead(); segment != nullptr; segment = segment->GetNextSegment())
        {
            if (segment->GetSegmentProperties() != nullptr && segment->GetSegmentProperties()->IsBodyColour())
            {
                return segment;
            }
        }
        return nullptr;
    }

    /// Draws the segment's body alone, filling the surface, and counts the pixels of crystal armour.
    int CrystalPixelsOnBody(SnakeSegment& segment)
    {
        AnimatedSprite* body = segment.GetBodySprite();
        EXPECT_NE(nullptr, body);
        // A batch of the test's own with the game's layers, so nothing else of the frame is drawn.
        Vantle::VertBatchBase* const gameBatch = EntityGameLinks::GetVertBatch();
        EXPECT_NE(nullptr, gameBatch);
        auto own = std::make_unique<Vantle::VertBatch_GLES2>(64, 64, 400, 1, 0);
        own->SetNumLayers(gameBatch != nullptr ? gameBatch->GetNumLayers() : 1);
        Vantle::VertBatchBase* batch = own.get();
        if (body == nullptr || gameBatch == nullptr || body->GetCurrentAnimation() == nullptr)
        {
            return -1;
        }
        // Half the body's drawn side around its middle: the whole plate and its rim in view.
        float const half = 0.5f * static_cast<float>(body->GetCurrentAnimation()->m_frameWidth) * body->GetScale().x;
        _Vector2<float> const centre = body->GetPos();
        MakeDisplay();
        glBindFramebuffer(GL_FRAMEBUFFER, m_context->GetFramebuffer());
        glViewport(0, 0, kSurfaceSide, kSurfaceSide);
        // The game's camera leaves its view on the stacks: the body is seen through the ortho alone.
        MatrixManager::ResetAllStacks();
        MatrixManager::SetupOrtho(centre.y + half, centre.y - half, centre.x - half, centre.x + half, -1.0f, 1.0f, nullptr);
        EntityGameLinks::SetVertBatch(batch);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        body->DrawNow(0);
        for (int layer = 0; layer < batch->GetNumLayers(); ++layer)
        {
            batch->GetLayer(layer)->Draw(true);
        }
        EntityGameLinks::SetVertBatch(gameBatch);
        MatrixManager::ResetAllStacks();
        MatrixManager::_UploadCurrentMatrices(false);
        int crystal = 0;
        int lit = 0;
        for (int y = 0; y < kSurfaceSide; ++y)
        {
            for (int x = 0; x < kSurfaceSide; ++x)
            {
                std::array<u8, 4> const pixel = m_context->ReadPixel(x, y);
                crystal += IsCrystalArmour(pixel) ? 1 : 0;
                lit += pixel[0] > 100 ? 1 : 0;
            }
        }
        // The body itself was drawn: its red fills much of the view.
        EXPECT_GT(lit, kSurfaceSide * kSurfaceSide / 8);
        return crystal;
    }

    std::unique_ptr<VantleRendererTest::HeadlessGLContext> m_context;
    std::unique_ptr<Vantle::DisplayManagerIphone> m_display;
};

TEST_F(SegmentArmourGameTest, ArmourBoughtInTheArmouryShowsOnTheRobotsSegmentsInTheNextFight)
{
    // A first fight without armour: the robot's bodies show none.
    Snake* robot = FightUntilLanded();
    ASSERT_NE(nullptr, robot);
    SnakeSegment* body = FirstBody(*robot);
    ASSERT_NE(nullptr, body);
    SegmentColour::Colour const colour = body->GetSegmentProperties()->m_baseColour;
    EXPECT_EQ(0, CrystalPixelsOnBody(*body));
    m_game.ChangeState(GAME_STATE_MAIN);
    Run(5);

    BuyArmour(colour, kCrystalLevel);
    ASSERT_EQ(kCrystalLevel, m_game.GetColourLevel(colour));
    Vantle::MissingNames::Clear();
    robot = FightUntilLanded();
    ASSERT_NE(nullptr, robot);
    body = FirstBody(*robot);
    ASSERT_TRUE(body != nullptr && body->GetSegmentProperties()->m_baseColour == colour);
    // The armour's plates lie over the rim of the body, every tier of the colour laid without a miss.
    EXPECT_GT(CrystalPixelsOnBody(*body), kSurfaceSide * 4);
    for (Vantle::MissingNames::Record const& miss : Vantle::MissingNames::Reported())
    {
        ADD_FAILURE() << miss.Describe();
    }
}
} // namespace SegmentArmourGameTestLocal
} // namespace
