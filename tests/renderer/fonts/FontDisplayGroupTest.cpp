/*
 * Checks the named font cache of a display group without a real font system. The fixture installs
 * a recording host before each test, so the deletions, rescales and interface lookups a group asks
 * for end up in plain vectors or come back as known pointers. Fonts and interfaces are addresses
 * inside one small char array: they can be compared but must never be dereferenced. Because the
 * host is static state shared by all groups, the fixture puts the previous one back afterwards.
 */
#include "renderer/fonts/FontDisplayGroup.h"

#include "renderer/fonts/IFontDisplayGroupHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace FontDisplayGroupTestLocal
{
using Vantle::AsciiString;
using Vantle::FontCacheObjectTTF;
using Vantle::FontDisplayGroup;
using Vantle::FontInterface;

// Stands in for the font system: fonts are opaque tokens it records calls for, never touches.
class RecordingHost : public Vantle::IFontDisplayGroupHost
{
public:
    void DeleteFont(FontCacheObjectTTF* font) override { m_deleted.push_back(font); }
    void SetFontScale(FontCacheObjectTTF* font, float scale, bool force) override
    {
        m_scaled.push_back({font, scale, force});
    }
    FontInterface* GetGlobalInterface() override { return m_global; }

    struct Scaled
    {
        FontCacheObjectTTF* font;
        float scale;
        bool force;
    };
    std::vector<FontCacheObjectTTF*> m_deleted;
    std::vector<Scaled> m_scaled;
    // Token 7 stands for the global interface, token 6 serves as a group's own interface in one
    // test, and the low indices are fonts. Taking the address before m_tokens is initialised is
    // fine, since only the address is used.
    FontInterface* m_global = reinterpret_cast<FontInterface*>(&m_tokens[7]);
    char m_tokens[8] = {};
};

class FontDisplayGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old host is saved because m_host dies with the fixture; leaving it installed would
        // give later tests a dangling pointer.
        m_previous = FontDisplayGroup::GetHost();
        FontDisplayGroup::SetHost(&m_host);
    }
    void TearDown() override { FontDisplayGroup::SetHost(m_previous); }

    FontCacheObjectTTF* Font(int index) { return reinterpret_cast<FontCacheObjectTTF*>(&m_host.m_tokens[index]); }

    RecordingHost m_host;
    Vantle::IFontDisplayGroupHost* m_previous = nullptr;
};

TEST_F(FontDisplayGroupTest, StartsWithTheConstructorValuesAndZeroedSwitches)
{
    FontDisplayGroup const group("hud", nullptr, 72, "Sans.ttf", 1.5f, 2.0f);
    EXPECT_EQ(group.GetName(), AsciiString("hud"));
    EXPECT_EQ(group.GetResolution(), 72u);
    EXPECT_EQ(group.GetDefaultFontName(), AsciiString("Sans.ttf"));
    EXPECT_EQ(group.GetSizeScale(), 1.5f);
    EXPECT_EQ(group.GetGlobalScale(), 2.0f);
    EXPECT_EQ(group.GetLayoutSwitch(0), 0u);
    EXPECT_EQ(group.GetLayoutSwitch(1), 0u);
    EXPECT_EQ(group.GetTextBoxDefault(), 0);
    EXPECT_EQ(group.GetExtraLineSpacing(), 0);
    EXPECT_TRUE(group.GetAllowedFontSizes().empty());
}

TEST_F(FontDisplayGroupTest, GetCacheFontFindsOnlyNamesThatWereAdded)
{
    FontDisplayGroup group("hud", nullptr, 100, AsciiString(), 1.0f, 1.0f);
    EXPECT_EQ(group.GetCacheFont("never.ttf"), nullptr);
    group.AddCacheFont("a.ttf", Font(0));
    EXPECT_EQ(group.GetCacheFont("a.ttf"), Font(0));
    EXPECT_EQ(group.GetCacheFont("b.ttf"), nullptr);
}

TEST_F(FontDisplayGroupTest, UpdateGlobalScaleScalesEveryFontInNameOrderWithoutForcing)
{
    FontDisplayGroup group("hud", nullptr, 100, AsciiString(), 1.0f, 1.0f);
    group.UpdateGlobalScale();
    // With no fonts cached, the update makes no host call at all.
    EXPECT_TRUE(m_host.m_scaled.empty());

    // Added in reverse name order, so a group that kept insertion order would be noticed by a
    // reader of the recorded calls.
    group.AddCacheFont("b.ttf", Font(1));
    group.AddCacheFont("a.ttf", Font(0));
    group.SetGlobalScale(0.5f);
    group.UpdateGlobalScale();
    // Name order is the order of the group's map, the order ForEachFont walks.
    std::vector<FontCacheObjectTTF*> order;
    group.ForEachFont([&](AsciiString const&, FontCacheObjectTTF* font) { order.push_back(font); });
    ASSERT_EQ(m_host.m_scaled.size(), 2u);
    for (size_t i = 0; i < order.size(); ++i)
    {
        EXPECT_EQ(m_host.m_scaled[i].font, order[i]);
        EXPECT_EQ(m_host.m_scaled[i].scale, 0.5f);
        EXPECT_FALSE(m_host.m_scaled[i].force);
    }
    EXPECT_NE(order[0], order[1]);
}

TEST_F(FontDisplayGroupTest, OwnsItsFontsAndDeletesEachOnce)
{
    {
        FontDisplayGroup group("hud", nullptr, 100, AsciiString(), 1.0f, 1.0f);
        group.AddCacheFont("a.ttf", Font(0));
        group.AddCacheFont("a.ttf", Font(0));
        group.AddCacheFont("b.ttf", Font(1));
        // A different font under a taken name replaces, and frees, the one there.
        group.AddCacheFont("b.ttf", Font(2));
        // Adding the same font again under its own name frees nothing; only the replaced Font(1)
        // is gone while the group still lives.
        EXPECT_EQ(m_host.m_deleted, std::vector<FontCacheObjectTTF*>{Font(1)});
    }
    // The rest are freed when the group leaves the scope, in an order the test leaves open. Tokens
    // are addresses in one array, so sorting puts them in index order 0, 1, 2.
    std::sort(m_host.m_deleted.begin(), m_host.m_deleted.end());
    EXPECT_EQ(m_host.m_deleted, (std::vector<FontCacheObjectTTF*>{Font(0), Font(1), Font(2)}));
}

TEST_F(FontDisplayGroupTest, GetInterfaceFallsBackToTheGlobalInterface)
{
    FontDisplayGroup const loose("loose", nullptr, 100, AsciiString(), 1.0f, 1.0f);
    EXPECT_EQ(loose.GetInterface(), m_host.m_global);
    FontInterface* const own = reinterpret_cast<FontInterface*>(&m_host.m_tokens[6]);
    FontDisplayGroup const bound("bound", own, 100, AsciiString(), 1.0f, 1.0f);
    EXPECT_EQ(bound.GetInterface(), own);

    // The fallback is looked up at each call, so removing the host changes the answer of a group
    // that already exists.
    FontDisplayGroup::SetHost(nullptr);
    EXPECT_EQ(loose.GetInterface(), nullptr);
}

TEST_F(FontDisplayGroupTest, KeepsOnlyTwoLayoutSwitches)
{
    FontDisplayGroup group("hud", nullptr, 100, AsciiString(), 1.0f, 1.0f);
    group.SetLayoutSwitch(0, 3);
    group.SetLayoutSwitch(1, 4);
    // Index 2 is out of range: the write is dropped, leaving 3 and 4 untouched, and reading it
    // gives 0 instead of 5.
    group.SetLayoutSwitch(2, 5);
    EXPECT_EQ(group.GetLayoutSwitch(0), 3u);
    EXPECT_EQ(group.GetLayoutSwitch(1), 4u);
    EXPECT_EQ(group.GetLayoutSwitch(2), 0u);
}

} // namespace FontDisplayGroupTestLocal
