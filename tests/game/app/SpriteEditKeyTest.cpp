#include "GameStartSupport.h"

#include "core/base/MissingNames.h"
#include "game/base/DeveloperHooks.h"
#include "game/states/GameStateSpriteEdit.h"
#include "renderer/Texture.h"
#include "ui/input/InputManager.h"
#include "ui/input/KeyboardInputDevice.h"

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
} // namespace SpriteEditKeyTestLocal
} // namespace
