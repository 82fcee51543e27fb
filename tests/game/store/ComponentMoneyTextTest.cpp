/*
 * Checks how ComponentMoneyText cuts an amount at its commas into separate text pieces, shrinks
 * them and sets them in a row. The subclass replaces text measuring with plain arithmetic, so the
 * expected positions can be worked out by hand. A child named "formatText" supplies alignment and
 * font size; the tests add it before InitInternalComponentText or FinishLoading runs, and the
 * amount comes after that. Pieces then reads back what the enabled pieces hold.
 */
#include "game/store/ComponentMoneyText.h"

#include "game/base/GameTextUtilities.h"
#include "gamecore/EntityRegistry.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/text/ComponentText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace ComponentMoneyTextTestLocal
{
const float kCharacterWidth = 10.0f;

/// Measures a piece as ten units per byte of its text, so the layout shows without fonts.
class MeasuredMoneyText : public ComponentMoneyText
{
protected:
    float MeasureTextWidth(Vantle::ComponentText* text) override
    {
        // The length is in bytes and the font size plays no part: "345," measures 40 at size 16
        // just as it would at size 20.
        return kCharacterWidth * static_cast<float>(Vantle::GetNamedProperty<Vantle::AsciiString>(text, "text").GetLength());
    }
};

struct Piece
{
    std::string text;
    float fontSize;
    float x;
};

class ComponentMoneyTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The object is the measuring subclass, but it is created under the type info of
        // ComponentMoneyText, because the subclass declares none of its own.
        m_money = Vantle::GameCore::Internal::CreateEntity<MeasuredMoneyText>(ComponentMoneyText::GetTypeInfoStatic());
        Vantle::SetNamedProperty(m_money, "width", 400.0f);
        Vantle::SetNamedProperty(m_money, "height", 50.0f);
    }
    void TearDown() override { Vantle::GameCore::DestroyEntity(m_money); }

    void AddTemplate(char const* alignment, float fontSize)
    {
        Vantle::ComponentText* text =
            Vantle::GameCore::Internal::CreateEntity<Vantle::ComponentText>(Vantle::ComponentText::GetTypeInfoStatic());
        text->SetId(Vantle::AsciiString("formatText"));
        Vantle::SetNamedProperty(text, "alignment", Vantle::AsciiString(alignment));
        Vantle::SetNamedProperty(text, "fontSize", fontSize);
        m_money->AddChild(text, Vantle::GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    }

    /// The enabled pieces in order.
    std::vector<Piece> Pieces() const
    {
        std::vector<Piece> pieces;
        for (Vantle::ComponentText* group : m_money->GetGroupTexts())
        {
            // Null and disabled slots are skipped, so the size of the result is the number of
            // groups on show.
            if (group != nullptr && group->IsEnabled())
            {
                pieces.push_back({Vantle::GetNamedProperty<Vantle::AsciiString>(group, "text")._GetPtr(),
                                  Vantle::GetNamedProperty<float>(group, "fontSize"),
                                  Vantle::GetNamedProperty<_Vector3<float>>(group, "position").x});
            }
        }
        return pieces;
    }

    ComponentMoneyText* m_money = nullptr;
};

TEST_F(ComponentMoneyTextTest, EachCommaGroupIsAPieceSmallerThanTheOneBefore)
{
    struct Case
    {
        char const* amount;
        float scaleDown;
        char const* alignment;
        std::vector<Piece> pieces;
    };
    // Each piece starts where the one before it started, plus that one's width, less 8. For
    // 12,345,678 that gives 0, then 30 - 8 = 22, then 22 + 40 - 8 = 54, while the size goes 20, 20
    // * 0.8 = 16, 16 * 0.8 = 12.8. In the box of 400 a row of 34 starts at 400 - 34 = 366 when
    // right-aligned and at 366 / 2 = 183 when centred.
    Case const cases[] = {
        // Without commas the whole amount goes to the piece numbered 0.
        {"999", 0.8f, "bottomLeft", {{"999", 20.0f, 0.0f}}},
        {"12,345,678", 0.8f, "bottomLeft", {{"12,", 20.0f, 0.0f}, {"345,", 16.0f, 22.0f}, {"678", 12.8f, 54.0f}}},
        // The default factor shrinks the second group to nothing.
        {"1,000", 0.0f, "bottomLeft", {{"1,", 20.0f, 0.0f}, {"000", 0.0f, 12.0f}}},
        {"1,000", 0.5f, "bottomLeft", {{"1,", 20.0f, 0.0f}, {"000", 10.0f, 12.0f}}},
        // Right: the row (20 - 8 + 30 - 8 = 34 wide) moves to the box's right edge.
        {"1,000", 0.5f, "right", {{"1,", 20.0f, 366.0f}, {"000", 10.0f, 378.0f}}},
        {"1,000", 0.5f, "bottomCenter", {{"1,", 20.0f, 183.0f}, {"000", 10.0f, 195.0f}}},
        // Five groups, four pieces: the group beyond them is not shown.
        {"1,234,567,890,123", 1.0f, "bottomLeft",
         {{"1,", 20.0f, 0.0f}, {"234,", 20.0f, 12.0f}, {"567,", 20.0f, 44.0f}, {"890,", 20.0f, 76.0f}}},
    };
    for (Case const& c : cases)
    {
        // Each row needs a fresh component, so the fixture's own is destroyed and rebuilt by hand;
        // the last one is left for gtest's TearDown.
        TearDown();
        SetUp();
        AddTemplate(c.alignment, 20.0f);
        Vantle::SetNamedProperty(m_money, "fontScaleDown", c.scaleDown);
        m_money->InitInternalComponentText();
        m_money->SetText(Vantle::AsciiString(c.amount));
        std::vector<Piece> const pieces = Pieces();
        ASSERT_EQ(c.pieces.size(), pieces.size()) << c.amount;
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            EXPECT_EQ(c.pieces[i].text, pieces[i].text) << c.amount << " " << i;
            EXPECT_FLOAT_EQ(c.pieces[i].fontSize, pieces[i].fontSize) << c.amount << " " << i;
            EXPECT_FLOAT_EQ(c.pieces[i].x, pieces[i].x) << c.amount << " " << i;
        }
        EXPECT_FALSE(m_money->GetFormatText()->IsEnabled()) << "the template only serves as a pattern";
    }
}

TEST_F(ComponentMoneyTextTest, WithoutATemplateNothingIsShown)
{
    m_money->InitInternalComponentText();
    m_money->SetText(Vantle::AsciiString("1,000"));
    EXPECT_EQ(nullptr, m_money->GetFormatText());
    for (Vantle::ComponentText* group : m_money->GetGroupTexts())
    {
        EXPECT_EQ(nullptr, group);
    }
    EXPECT_EQ("", std::string(Vantle::GetNamedProperty<Vantle::AsciiString>(m_money, "DUNNO WHAT THIS IS")._GetPtr()));
}

TEST_F(ComponentMoneyTextTest, AChangedAmountIsLaidOutAgain)
{
    AddTemplate("bottomLeft", 20.0f);
    // No call to InitInternalComponentText or SetText follows here: finishing the load and then
    // setting the property must be enough to fill the pieces.
    m_money->FinishLoading(true);
    // The money string of the game puts the cash sign (three bytes) in front.
    Vantle::SetNamedProperty(m_money, "DUNNO WHAT THIS IS", Vantle::AsciiString(CreateMoneyString(1234, true).c_str()));
    std::vector<Piece> const pieces = Pieces();
    ASSERT_EQ(2u, pieces.size());
    EXPECT_EQ("$1,", pieces[0].text);
    EXPECT_EQ("234", pieces[1].text);
}

} // namespace ComponentMoneyTextTestLocal
} // namespace
