// The screen flashes on the flash quad of the screen in front: played from their start, the death
// flash never cut short, and never reaching a screen that is gone or was left.
#include "game/ui/ScreenFlash.h"

#include "FlashTestSupport.h"

#include "core/base/MissingNames.h"
#include "ui/UITestSupport.h"

using namespace Vantle;
using FlashTestSupport::AddFlashQuad;
using FlashTestSupport::Shows;
using UITestSupport::UIFixture;

namespace
{

class ScreenFlashTest : public UIFixture
{
protected:
    /// A play screen whose flash quad knows the quick and the death flashes.
    ComponentQuad* MakeFlashScreen()
    {
        m_screen = MakeScreen("game");
        return AddFlashQuad(m_screen, {SCREENFLASH_QUICK, SCREENFLASH_DEATH_EXPLOSION});
    }

    ScreenFlash m_flash;
    Component* m_screen = nullptr;
};

TEST_F(ScreenFlashTest, AFlashPlaysOnTheScreensQuadButNeverCutsTheDeathFlashShort)
{
    ComponentQuad* quad = MakeFlashScreen();
    m_flash.Init(m_screen);
    EXPECT_FALSE(quad->IsEnabled());

    m_flash.Play(SCREENFLASH_QUICK);
    EXPECT_TRUE(Shows(quad, SCREENFLASH_QUICK));

    m_flash.Play(SCREENFLASH_DEATH_EXPLOSION);
    m_flash.Play(SCREENFLASH_SELF_DESTRUCT);
    m_flash.Play(SCREENFLASH_DEATH_EXPLOSION);
    EXPECT_TRUE(Shows(quad, SCREENFLASH_DEATH_EXPLOSION));
    EXPECT_FALSE(quad->IsAnimationPlaying(AsciiString(SCREEN_FLASH_NAMES[SCREENFLASH_QUICK]), true));
}

TEST_F(ScreenFlashTest, TheFlashQuadIsForgottenWithItsScreen)
{
    MakeFlashScreen();
    m_flash.Init(m_screen);
    ASSERT_NE(nullptr, m_flash.GetQuad());

    GameCore::DestroyEntity(m_screen);
    GameCore::Internal::FlushEntityDeleteQueue();

    EXPECT_EQ(nullptr, m_flash.GetQuad());
    // A flash asked for afterwards reaches nothing.
    m_flash.Play(SCREENFLASH_BONUS);
}

TEST_F(ScreenFlashTest, AScreenWithoutAFlashQuadStopsTheFlashes)
{
    ComponentQuad* quad = MakeFlashScreen();
    m_flash.Init(m_screen);
    Component* other = MakeScreen("intro");
    MakeUnder<Component>(other, "screenFlash");
    MissingNames::Clear();

    m_flash.Init(other);
    m_flash.Play(SCREENFLASH_QUICK);

    EXPECT_EQ(nullptr, m_flash.GetQuad());
    EXPECT_FALSE(quad->IsEnabled());
    // The screen's missing flash quad is reported, not passed over in silence.
    std::vector<MissingNames::Record> const missing = MissingNames::Reported();
    ASSERT_EQ(1u, missing.size());
    EXPECT_EQ("@screenFlash", missing[0].m_name);
    EXPECT_NE(std::string::npos, missing[0].m_where.find("ScreenFlash.cpp"));
    MissingNames::Clear();
}

} // namespace
