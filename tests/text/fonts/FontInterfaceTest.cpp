/*
 * Exercises the font system through its process-wide singleton: atlas refreshes, scaling, display
 * groups, aliases, fallbacks, the scratch buffer, and shutdown followed by a restart. The fixture
 * starts the interface at scale 1 with a private font folder, so a test first copies a bundle font
 * into that folder and then loads it by its relative path. Strings that count their Release calls
 * register with the interface and show when it invalidated their glyphs. Tests that need other
 * start values shut the interface down and initialise it again themselves.
 */
#include "text/fonts/FontInterface.h"

#include "core/device/DeviceProperties.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "text/fonts/BakedStringTTF.h"
#include "text/fonts/FontCacheObjectTTF.h"
#include "text/fonts/FontTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vantle;

// A laid-out string that counts how often the font system told it to drop its glyphs.
class CountingString : public BakedStringTTF
{
public:
    // Registers on construction, so a string counts only the releases that come after it was made.
    // Nothing in this class unregisters it; the last test checks that destruction does.
    CountingString() { FontInterface::GetInstance()->AddStringRef(this); }
    // Only counts and does not call the base version, so the base's own release work is skipped
    // for these strings.
    void Release() override { ++m_releases; }

    int m_releases = 0;
};

class TestDeviceProperties : public DeviceProperties
{
public:
    // Puts this object into the base's m_instance. The language test creates it before Initialize
    // so that the interface attaches its listener to this table.
    TestDeviceProperties() { m_instance = this; }
};

class FontInterfaceTest : public FontTestSupport::FontFixture
{
};

TEST_F(FontInterfaceTest, RefreshClampsThePageSizeAndMinusOneKeepsSizeAndScale)
{
    // 5000 is over the limit and comes back as 2048 in both directions, and the atlas takes the
    // clamped width too.
    Fonts()->Refresh(5000, -1.0f);
    EXPECT_EQ(2048u, Fonts()->GetPageWidth());
    EXPECT_EQ(2048u, Fonts()->GetPageHeight());
    EXPECT_EQ(2048u, Fonts()->GetAtlas()->GetPageWidth());

    // Keeps the clamped 2048, not the 5000 asked for before; the scale is still the 1.0 from the
    // fixture.
    Fonts()->Refresh(FontInterface::kKeepAtlasSize, -1.0f);
    EXPECT_EQ(2048u, Fonts()->GetPageWidth());
    EXPECT_EQ(1.0f, Fonts()->GetDisplayGroup("")->GetGlobalScale());

    Fonts()->Refresh(256, 2.0f);
    EXPECT_EQ(256u, Fonts()->GetAtlas()->GetPageHeight());
    EXPECT_EQ(2.0f, Fonts()->GetDisplayGroup("")->GetGlobalScale());
}

TEST_F(FontInterfaceTest, RefreshReplacesTheAtlasAndReleasesEveryString)
{
    AddFont("fonts/refresh.ttf", "aerobi.ttf");
    FontCacheObjectTTF* const font = Load("fonts/refresh.ttf");
    ASSERT_NE(nullptr, font);
    // Fetching a glyph gives the atlas its first page. Without it, the count of 0 pages after the
    // refresh would prove nothing.
    ASSERT_NE(nullptr, font->FetchGlyph('A', 20.0f, FontCacheObjectTTF::EffectSettings::None()));
    ASSERT_EQ(1u, Fonts()->GetAtlas()->GetPages().size());

    CountingString first;
    CountingString second;
    Fonts()->Refresh(FontInterface::kKeepAtlasSize, -1.0f);
    EXPECT_EQ(0u, Fonts()->GetAtlas()->GetPages().size());
    EXPECT_EQ(1, first.m_releases);
    EXPECT_EQ(1, second.m_releases);
}

TEST_F(FontInterfaceTest, SetGlobalScalarWithTheCurrentValueDoesNothing)
{
    AddFont("fonts/scalar.ttf", "aerobi.ttf");
    FontCacheObjectTTF* const font = Load("fonts/scalar.ttf");
    ASSERT_NE(nullptr, font);
    CountingString string;

    // The fixture initialised the scale to 1.0, so this value changes nothing and must not cost
    // the strings their glyphs.
    Fonts()->SetGlobalScalar(1.0f);
    EXPECT_EQ(0, string.m_releases);

    Fonts()->SetGlobalScalar(2.0f);
    EXPECT_EQ(1, string.m_releases);
    // The new scale reaches a font that was loaded before the change, together with its
    // reciprocal, 1 / 2 = 0.5.
    EXPECT_EQ(2.0f, font->GetFontScale());
    EXPECT_EQ(0.5f, font->GetInverseScale());
}

TEST_F(FontInterfaceTest, OneFontFilePerGroupGivesOneCache)
{
    AddFont("fonts/same.ttf", "aerobi.ttf");
    FontCacheObjectTTF* const first = Load("fonts/same.ttf");
    ASSERT_NE(nullptr, first);
    // Letter case and a "./" step do not make a new cache: the three spellings lead to the same
    // object.
    EXPECT_EQ(first, Load("Fonts/SAME.ttf"));
    EXPECT_EQ(first, Load("fonts/./same.ttf"));

    Fonts()->AddDisplayGroup(new FontDisplayGroup("hud", nullptr, 100, AsciiString(), 1.0f, 1.0f));
    // The cache is kept per group, so the same file loaded for "hud" gives a second object with a
    // font index of its own.
    FontCacheObjectTTF* const other = Load("fonts/same.ttf", "hud");
    ASSERT_NE(nullptr, other);
    EXPECT_NE(first, other);
    EXPECT_EQ(Fonts()->GetDisplayGroup("hud"), other->GetDisplayGroup());
    EXPECT_NE(first->GetFontIndex(), other->GetFontIndex());
}

TEST_F(FontInterfaceTest, GroupsReachTheirFontsAndTheGlobalInterfaceThroughTheFontSystem)
{
    AddFont("fonts/same.ttf", "aerobi.ttf");
    Fonts()->AddDisplayGroup(new FontDisplayGroup("hud", nullptr, 100, AsciiString(), 1.0f, 1.0f));
    FontDisplayGroup* const group = Fonts()->GetDisplayGroup("hud");
    EXPECT_EQ(Fonts(), group->GetInterface());
    FontCacheObjectTTF* const font = Load("fonts/same.ttf", "hud");
    ASSERT_NE(nullptr, font);

    // After this pair of calls the font already loaded in the group reports the group's scale of
    // 2.
    group->SetGlobalScale(2.0f);
    group->UpdateGlobalScale();
    EXPECT_EQ(2.0f, font->GetFontScale());
    // Replacing the group deletes it with its font (the sanitizer build checks for leaks).
    Fonts()->AddDisplayGroup(new FontDisplayGroup("hud", nullptr, 100, AsciiString(), 1.0f, 1.0f));
    EXPECT_EQ(nullptr, Fonts()->GetDisplayGroup("hud")->GetCacheFont("fonts/same.ttf"));
}

TEST_F(FontInterfaceTest, EmptyOrUnknownGroupNamesGiveTheDefaultGroup)
{
    FontDisplayGroup* const group = Fonts()->GetDisplayGroup("");
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(AsciiString("default"), group->GetName());
    EXPECT_EQ(100u, group->GetResolution());
    // An unknown name yields the very same group object as the empty name, so callers get no null
    // for a mistyped group.
    EXPECT_EQ(group, Fonts()->GetDisplayGroup("no such group"));
    EXPECT_EQ(Fonts(), group->GetInterface());
}

TEST_F(FontInterfaceTest, AliasNeedsAnExistingFileAndKeepsItsFirstFont)
{
    AddFont("fonts/alias_one.ttf", "aerobi.ttf");
    AddFont("fonts/alias_two.ttf", "bicubik.ttf");

    // The target file does not exist, so the alias is refused at once and loading by that name
    // fails as well.
    Fonts()->AddFontAlias("fonts/missing.ttf", "ghost");
    EXPECT_FALSE(Fonts()->HasFontAlias("ghost"));
    EXPECT_EQ(nullptr, Load("ghost"));

    // Alias names are compared without outer blanks and letter case, so "  Title " and "title" are
    // one key. The second call finds it taken and leaves alias_one.ttf in place.
    Fonts()->AddFontAlias("fonts/alias_one.ttf", "  Title ");
    Fonts()->AddFontAlias("fonts/alias_two.ttf", "title");
    FontCacheObjectTTF* const font = Load("title");
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(AsciiString("fonts/alias_one.ttf"), font->GetFileName());
    EXPECT_TRUE(Fonts()->GetFontExists("TITLE"));
}

TEST_F(FontInterfaceTest, AFallbackAddedAfterLoadingAppliesAtTheNextLoad)
{
    // Fallbacks last as long as the process; a repeated run needs names of its own.
    static int s_run = 0;
    std::string const main = "fonts/late_main" + std::to_string(s_run) + ".ttf";
    // The increment sits in the second name so that both names of a run share a number: 0 and 0
    // first, then 1 and 1.
    std::string const fallback = "fonts/late_fallback" + std::to_string(s_run++) + ".ttf";
    AddFont(main, "aerobi.ttf");
    AddFont(fallback, "arabic.ttf");
    FontCacheObjectTTF* const font = Load(main.c_str());
    ASSERT_NE(nullptr, font);
    EXPECT_TRUE(font->GetFallbackFonts().empty());

    // The fallback is named in upper case on purpose: it still has to resolve to the lower-case
    // file.
    AsciiString shouted(fallback.c_str());
    shouted = shouted.ToUppercase();
    Fonts()->AddFontFallback(main.c_str(), shouted);
    // Adding the fallback leaves the loaded font alone. The next Load returns the same object and
    // links the fallback on the way.
    EXPECT_TRUE(font->GetFallbackFonts().empty());
    EXPECT_EQ(font, Load(main.c_str()));
    ASSERT_EQ(1u, font->GetFallbackFonts().size());
    EXPECT_EQ(AsciiString(fallback.c_str()), font->GetFallbackFonts()[0]->GetFileName());
}

TEST_F(FontInterfaceTest, FallbacksThatNameEachOtherLinkOnlyOneWay)
{
    AddFont("fonts/loop_a.ttf", "aerobi.ttf");
    AddFont("fonts/loop_b.ttf", "arabic.ttf");
    Fonts()->AddFontFallback("fonts/loop_a.ttf", "fonts/loop_b.ttf");
    Fonts()->AddFontFallback("fonts/loop_b.ttf", "fonts/loop_a.ttf");

    FontCacheObjectTTF* const a = Load("fonts/loop_a.ttf");
    ASSERT_NE(nullptr, a);
    FontCacheObjectTTF* const b = Load("fonts/loop_b.ttf");
    ASSERT_NE(nullptr, b);
    // The sum is tested, not which font got the link: one of the two directions must exist, and
    // the other must be dropped to avoid a cycle.
    EXPECT_EQ(1u, a->GetFallbackFonts().size() + b->GetFallbackFonts().size());
    // A character neither has ends the search instead of going round.
    EXPECT_EQ(nullptr, a->FetchFontForGlyph(0x4E2D));
    EXPECT_EQ(nullptr, b->FetchFontForGlyph(0x4E2D));
}

TEST_F(FontInterfaceTest, AMissingFileIsNotRememberedAndLoadsOnceItExists)
{
    // The failed load must leave no trace under this name, or the load after the copy would still
    // give null.
    EXPECT_EQ(nullptr, Load("fonts/later.ttf"));
    AddFont("fonts/later.ttf", "aerobi.ttf");
    EXPECT_NE(nullptr, Load("fonts/later.ttf"));
}

TEST_F(FontInterfaceTest, ShutdownLeavesAnEmptyDefaultGroupAndNoFreeType)
{
    AddFont("fonts/shutdown.ttf", "aerobi.ttf");
    ASSERT_NE(nullptr, Load("fonts/shutdown.ttf"));
    Fonts()->Shutdown();

    EXPECT_FALSE(Fonts()->CheckFreeType());
    EXPECT_EQ(nullptr, Fonts()->GetAtlas());
    FontDisplayGroup* const group = Fonts()->GetDisplayGroup("");
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(nullptr, group->GetCacheFont("fonts/shutdown.ttf"));
    // The font file is still in the folder; the load fails because FreeType is down, and works
    // again after Initialize.
    EXPECT_EQ(nullptr, Load("fonts/shutdown.ttf"));

    ASSERT_TRUE(Fonts()->Initialize(1.0f, 1.0f, ATLAS_TEXTURE_MODE_LA8));
    EXPECT_NE(nullptr, Load("fonts/shutdown.ttf"));
}

TEST_F(FontInterfaceTest, InitializeStoresScalesAndMode)
{
    // The fixture has already started the interface with other values, so it is shut down before
    // the new ones are passed.
    Fonts()->Shutdown();
    ASSERT_TRUE(Fonts()->Initialize(0.5f, 2.0f, ATLAS_TEXTURE_MODE_A8));
    FontDisplayGroup* const group = Fonts()->GetDisplayGroup("");
    EXPECT_EQ(0.5f, group->GetGlobalScale());
    EXPECT_EQ(2.0f, group->GetSizeScale());
    EXPECT_EQ(ATLAS_TEXTURE_MODE_A8, Fonts()->GetAtlas()->GetTextureMode());
    EXPECT_TRUE(Fonts()->GetAtlas()->GetForceNoMipMaps());
}

TEST_F(FontInterfaceTest, ErrorTextKeepsAtMost255Bytes)
{
    // 400 characters are cut to 255, not rejected.
    Fonts()->SetError(std::string(400, 'x').c_str());
    EXPECT_EQ(255u, std::string(Fonts()->GetError()).size());
    // A null text leaves the previous error standing, which is why the length is still 255.
    Fonts()->SetError(nullptr);
    EXPECT_EQ(255u, std::string(Fonts()->GetError()).size());
    Fonts()->SetError("short");
    EXPECT_STREQ("short", Fonts()->GetError());
}

TEST_F(FontInterfaceTest, PixelBufferOnlyGrows)
{
    u8* const small = Fonts()->ResizePixelBuffer(64);
    ASSERT_NE(nullptr, small);
    // A smaller request returns the same pointer, so the block is neither shrunk nor moved.
    EXPECT_EQ(small, Fonts()->ResizePixelBuffer(16));
    u8* const large = Fonts()->ResizePixelBuffer(1 << 16);
    ASSERT_NE(nullptr, large);
    // Writes the last of the 65536 bytes, index 65535, to show that the buffer really has the
    // requested size.
    large[(1 << 16) - 1] = 7;
    EXPECT_EQ(large, Fonts()->ResizePixelBuffer(100));
}

TEST_F(FontInterfaceTest, ALanguageChangeReleasesEveryString)
{
    // Order matters: the interface goes down, the test's table takes over, and only then does
    // Initialize attach the listener to it.
    Fonts()->Shutdown();
    TestDeviceProperties properties;
    ASSERT_TRUE(Fonts()->Initialize(1.0f, 1.0f, ATLAS_TEXTURE_MODE_LA8));
    CountingString string;
    properties.SetProperty(DeviceProperties::LANGUAGE, "fr");
    EXPECT_EQ(1, string.m_releases);
    // The listener leaves with the interface's shutdown, before the table goes.
    Fonts()->Shutdown();
    // With the listener gone, the second change reaches no string, and the count stays at 1.
    properties.SetProperty(DeviceProperties::LANGUAGE, "en");
    EXPECT_EQ(1, string.m_releases);
}

TEST_F(FontInterfaceTest, DestroyedStringsLeaveTheRegistry)
{
    int releases = 0;
    {
        CountingString string;
        Fonts()->Refresh(FontInterface::kKeepAtlasSize, -1.0f);
        // Copied out because the counter dies with the string at the end of this block.
        releases = string.m_releases;
    }
    // Would touch the destroyed string if it were still registered.
    Fonts()->Refresh(FontInterface::kKeepAtlasSize, -1.0f);
    EXPECT_EQ(1, releases);
}
