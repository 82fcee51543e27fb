/*
 * Checks a picker that ties a text property to a child of a source container by name. Each case
 * lets SetupDefaults create or find the text child in an owner container, then sets that text and
 * reads the resolved property back through GetAlias. The source holds a float and a container, so
 * name lookup and type filtering can be told apart.
 */
#include "properties/PropertyTestUtil.h"

#include "properties/editor/AliasPickerProp.h"

namespace AliasPickerPropTestLocal
{
using namespace PropertyTestUtil;

class AliasPickerPropTest : public PropertyTest
{
protected:
    void SetUp() override
    {
        PropertyTest::SetUp();
        m_owner = GamePropertyContainer::NewContainer("owner");
        m_source = GamePropertyContainer::NewContainer("source");
        m_source->AddProperty(MakeValue<float>("speed", 1.0f), true, -1);
        m_tank = m_source->AddContainer("Tank");
    }
    void TearDown() override
    {
        m_tank = nullptr;
        m_source = nullptr;
        m_owner = nullptr;
        PropertyTest::TearDown();
    }

    _GamePropertyPtr<GamePropertyContainer> m_owner;
    _GamePropertyPtr<GamePropertyContainer> m_source;
    _GamePropertyPtr<GamePropertyContainer> m_tank;
};

TEST_F(AliasPickerPropTest, ResolvesTheNameInTheSource)
{
    AliasPickerProp picker;
    GameProperty* text = picker.SetupDefaults(m_owner.Get(), "target", "Tank", m_source.Get(), false, nullptr);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(text, m_owner->GetChild("target").Get());
    EXPECT_EQ(m_tank.Get(), picker.GetAlias());
    // Neither read below needs a refresh call on the picker. A name the source lacks gives null,
    // not the previous alias.
    text->SetValueFromString("speed");
    EXPECT_EQ(m_source->GetChild("speed").Get(), picker.GetAlias());
    text->SetValueFromString("missing");
    EXPECT_EQ(nullptr, picker.GetAlias());
}

TEST_F(AliasPickerPropTest, TypeFilterRejectsOtherTypes)
{
    AliasPickerProp picker;
    // The name speed exists in the source but belongs to a float, so the container filter leaves
    // the alias null.
    GameProperty* text =
        picker.SetupDefaults(m_owner.Get(), "target", "speed", m_source.Get(), false, &GamePropertyContainer::TypeInfo);
    EXPECT_EQ(nullptr, picker.GetAlias());
    text->SetValueFromString("Tank");
    EXPECT_EQ(m_tank.Get(), picker.GetAlias());
    std::vector<Vantle::AsciiString> choices;
    picker.StringValues(choices);
    ASSERT_EQ(2u, choices.size());
    EXPECT_STREQ("", choices[0]._GetPtr());
    EXPECT_STREQ("Tank", choices[1]._GetPtr());
    std::vector<Vantle::AsciiString> throughProperty;
    // The text property offers the same choices through its own delegate, so a caller needs no
    // access to the picker.
    text->StringValues()(throughProperty, text);
    EXPECT_EQ(2u, throughProperty.size());
}

TEST_F(AliasPickerPropTest, LaterListenersSeeTheNewAlias)
{
    AliasPickerProp picker;
    GameProperty* text = picker.SetupDefaults(m_owner.Get(), "target", "", m_source.Get(), false, nullptr);
    GameProperty* seen = nullptr;
    // Added after SetupDefaults. When it runs, GetAlias must already give the tank, not the result
    // for the old empty text.
    text->GetOnValueChangedEvent().Add([&seen, &picker](GameProperty*) { seen = picker.GetAlias(); });
    text->SetValueFromString("Tank");
    EXPECT_EQ(m_tank.Get(), seen);
}

TEST_F(AliasPickerPropTest, WithoutSourceOnlyTheEmptyChoice)
{
    AliasPickerProp picker;
    picker.SetupDefaults(m_owner.Get(), "target", "Tank", nullptr, false, nullptr);
    EXPECT_EQ(nullptr, picker.GetAlias());
    // Starts with one entry to show that GetStringValues appends rather than clears; without a
    // source it adds just the empty choice.
    std::vector<Vantle::AsciiString> choices{Vantle::AsciiString("kept")};
    picker.GetStringValues(choices, nullptr);
    ASSERT_EQ(2u, choices.size());
    EXPECT_STREQ("kept", choices[0]._GetPtr());
    EXPECT_STREQ("", choices[1]._GetPtr());
}

TEST_F(AliasPickerPropTest, ExistingChildIsReusedAndPickerMayDieFirst)
{
    // The child's own value Tank wins over the default speed passed below, which ends up in
    // m_defaultValue alone.
    auto existing = MakeValue<Vantle::AsciiString>("target", Vantle::AsciiString("Tank"));
    m_owner->AddProperty(existing, true, -1);
    {
        AliasPickerProp picker;
        GameProperty* text = picker.SetupDefaults(m_owner.Get(), "target", "speed", m_source.Get(), false, nullptr);
        EXPECT_EQ(existing.Get(), text);
        EXPECT_EQ(m_tank.Get(), picker.GetAlias());
        EXPECT_STREQ("speed", existing->m_defaultValue._GetPtr());
    }
    // The picker is destroyed by now while the property lives on, so this change must not reach it
    // and the choices delegate must be empty.
    existing->SetValueFromString("speed");
    EXPECT_STREQ("speed", existing->m_value._GetPtr());
    EXPECT_TRUE(existing->StringValues().IsEmpty());
}

} // namespace AliasPickerPropTestLocal
