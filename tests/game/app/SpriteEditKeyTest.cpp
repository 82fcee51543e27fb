#include "DrawnGameSupport.h"
#include "GameStartSupport.h"

#include "core/base/MissingNames.h"
#include "game/base/DeveloperHooks.h"
#include "game/states/GameStateSpriteEdit.h"
#include "renderer/Texture.h"
#include "ui/input/InputManager.h"
#include "ui/input/KeyboardInputDevice.h"

#include <cstdlib>
#include <vector>

namespace
{
namespace SpriteEditKeyTestLocal
{
/// The engine's key code of the sprite editor's key.
const unsigned kSpriteEditKey = 62;
/// The reference picture's size in pixels, as the bundle draws it.
const unsigned kTestScreenSize = 512;
char const* const kMissingTexture = "texture";

/// The misses of texture files reported so far.
std::vector<Vantle::MissingNames::Record> MissingTextures()
{
    std::vector<Vantle::MissingNames::Record> textures;
    for (Vantle::MissingNames::Record const& record : Vantle::MissingNames::Reported())
    {
        if (record.m_kind == kMissingTexture)
        {
            textures.push_back(record);
        }
    }
    return textures;
}

/// Stands for a developer tool: registering makes the run a developer build.
void DeveloperFrame(float) {}

class SpriteEditKeyTest : public GameStartSupport::StartedGameTest
{
protected:
    void TearDown() override
    {
        DeveloperHooks::SetFrameHandler(nullptr);
        StartedGameTest::TearDown();
    }

    /// The key goes down and comes up between two frames, as a quick tap on a keyboard does.
    void TapKey(unsigned key)
    {
        Vantle::KeyboardInputDevice* keyboard = Vantle::InputManager::GetInstance()->GetKeyboardDevice();
        ASSERT_NE(nullptr, keyboard);
        keyboard->KeyChanged(key, true);
        keyboard->KeyChanged(key, false);
        Run(3);
    }
};

TEST_F(SpriteEditKeyTest, PlayersKeyboardDoesNotOpenTheSpriteEditor)
{
    ASSERT_TRUE(IsIn("main"));
    TapKey(kSpriteEditKey);
    EXPECT_TRUE(IsIn("main"));
}

TEST_F(SpriteEditKeyTest, DeveloperKeyOpensTheSpriteEditorOverItsReferencePicture)
{
    DeveloperHooks::SetFrameHandler(&DeveloperFrame);
    ASSERT_TRUE(IsIn("main"));
    // Another key leaves the menu alone.
    TapKey(kSpriteEditKey + 1);
    EXPECT_TRUE(IsIn("main"));
    TapKey(kSpriteEditKey);
    ASSERT_TRUE(IsIn("spriteEdit"));
    auto* editor = dynamic_cast<GameStateSpriteEdit*>(m_game.GetCurrentGameState());
    ASSERT_NE(nullptr, editor);
    ASSERT_TRUE(editor->GetTestTexture());
    EXPECT_EQ(kTestScreenSize, editor->GetTestTexture()->GetInfo().width);
    EXPECT_EQ(kTestScreenSize, editor->GetTestTexture()->GetInfo().height);
    EXPECT_TRUE(MissingTextures().empty());
    // The key again, there: the editor stays as it is.
    TapKey(kSpriteEditKey);
    EXPECT_TRUE(IsIn("spriteEdit"));
    EXPECT_EQ(editor, m_game.GetCurrentGameState());
}
// Without its picture the editor would show the entities over nothing: the miss is named once,
// however often the editor is entered.
TEST_F(SpriteEditKeyTest, AMissingReferencePictureIsReportedOnceByName)
{
    Vantle::MissingNames::Clear();
    GameStateSpriteEdit editor(m_game, "noSuchPicture.tex");
    for (int entry = 0; entry < 2; ++entry)
    {
        editor.Enter();
        EXPECT_FALSE(editor.GetTestTexture());
        editor.Exit();
    }
    std::vector<Vantle::MissingNames::Record> const missing = MissingTextures();
    ASSERT_EQ(1u, missing.size());
    EXPECT_EQ("noSuchPicture.tex", missing[0].m_name);
    EXPECT_EQ(0u, missing[0].m_where.find("game/states/GameStateSpriteEdit.cpp:")) << missing[0].m_where;
}
/// The reference picture's ground, between its grid lines.
const DrawnGameSupport::Pixel kPictureGround = {30, 36, 46, 255};
/// Rounding of the texture's colours on the way to the screen.
const int kColourTolerance = 3;
/// Most of a box inside the picture is its ground; the grid lines take the rest.
const float kGroundShare = 0.6f;

/// The share of the screen's box of the picture's ground colour.
float GroundShare(std::vector<DrawnGameSupport::Pixel> const& pixels)
{
    size_t ground = 0;
    for (DrawnGameSupport::Pixel const& pixel : pixels)
    {
        bool near = true;
        for (int channel = 0; channel < 3; ++channel)
        {
            near = near && std::abs(pixel[channel] - kPictureGround[channel]) <= kColourTolerance;
        }
        ground += near ? 1 : 0;
    }
    return pixels.empty() ? 0.0f : static_cast<float>(ground) / static_cast<float>(pixels.size());
}

class SpriteEditPictureTest : public DrawnGameSupport::DrawnGameTest
{
protected:
    void TearDown() override
    {
        DeveloperHooks::SetFrameHandler(nullptr);
        DrawnGameTest::TearDown();
    }
};

// The editor lays its picture on the world from (0, 0) on, under the play camera looking straight
// down at the origin with the world's diagonal up: the picture's corner sits at the screen's
// centre and the picture rises from it; nothing of it lies below.
TEST_F(SpriteEditPictureTest, TheDeveloperKeyShowsTheReferencePictureRisingFromTheScreensCentre)
{
    DeveloperHooks::SetFrameHandler(&DeveloperFrame);
    Vantle::KeyboardInputDevice* keyboard = Vantle::InputManager::GetInstance()->GetKeyboardDevice();
    ASSERT_NE(nullptr, keyboard);
    keyboard->KeyChanged(kSpriteEditKey, true);
    keyboard->KeyChanged(kSpriteEditKey, false);
    Frames(3);
    ASSERT_TRUE(IsIn("spriteEdit"));
    int const centreX = DrawnGameSupport::kWidth / 2;
    int const centreY = DrawnGameSupport::kHeight / 2;
    // Boxes of 80 by 100 workspace units just above and just below the centre.
    EXPECT_GT(GroundShare(PixelsOnScreen(centreX - 40, centreY - 160, centreX + 40, centreY - 60)), kGroundShare);
    EXPECT_EQ(0.0f, GroundShare(PixelsOnScreen(centreX - 40, centreY + 60, centreX + 40, centreY + 160)));
}
} // namespace SpriteEditKeyTestLocal
} // namespace
