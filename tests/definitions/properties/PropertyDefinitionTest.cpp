/*
 * Checks how a property definition is read from XML: its default, items and labels, aliases,
 * drop-down source and editor fields. Load parses a snippet, builds the definition from the name
 * attribute and then runs LoadFromXml, so the tests inspect a definition whose XML is already
 * gone. Drop-down sources come from one global data object, and FakeSourceData must be installed
 * there before a definition that names a source is loaded.
 */
#include "definitions/properties/DropDownSources.h"
#include "definitions/properties/LoadedProperty.h"
#include "definitions/properties/PropertyDefinition.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace PropertyDefinitionTestLocal
{
using namespace Vantle;

/// Parses one "propertyDefinition" element from text and loads it into a definition of type T.
template <typename T>
std::unique_ptr<PropertyDefinition<T>> Load(char const* xml)
{
    TiXmlDocument document;
    document.Parse(xml);
    TiXmlElement const* element = document.RootElement();
    EXPECT_NE(element, nullptr) << xml;
    std::unique_ptr<PropertyDefinition<T>> definition(new PropertyDefinition<T>(AsciiString(element->Attribute("name"))));
    // The document is freed on return while the definition lives on, so whatever LoadFromXml keeps
    // must not point into the element tree.
    definition->LoadFromXml(*element);
    return definition;
}

std::vector<AsciiString> Texts(std::initializer_list<char const*> texts)
{
    std::vector<AsciiString> result;
    for (char const* text : texts)
    {
        result.push_back(AsciiString(text));
    }
    return result;
}

// Serves as the global drop-down data while it is alive. The destructor sets the source to null
// and does not bring back an earlier one, so two of these must not overlap. The default font is
// second in the list, which tells the source's default apart from a first-item fallback.
class FakeSourceData : public QuoinUI::DropDownSources::IDropDownSourceData
{
public:
    FakeSourceData() { QuoinUI::DropDownSources::SetDropDownSourceData(this); }
    ~FakeSourceData() override { QuoinUI::DropDownSources::SetDropDownSourceData(nullptr); }

    std::vector<AsciiString> GetAvailableFontNames() override { return Texts({"Sans", "Serif"}); }
    AsciiString GetDefaultFontName() override { return AsciiString("Serif"); }
    std::vector<AsciiString> GetSerializedLerpFunctions() override { return Texts({"Linear", "EaseIn"}); }
    AsciiString SerializeLerp(int value) override { return AsciiString(value == 0 ? "Linear" : "EaseIn"); }
};

TEST(PropertyDefinitionTest, ABareDefinitionKeepsItsInitialValues)
{
    std::unique_ptr<PropertyDefinition<bool>> definition = Load<bool>("<propertyDefinition name=\"visible\" type=\"bool\"/>");
    EXPECT_FALSE(definition->GetDefaultValue());
    EXPECT_FALSE(definition->HasDefault());
    EXPECT_TRUE(definition->m_isEditable);
    EXPECT_TRUE(definition->m_dropDownItemsOnly);
    EXPECT_TRUE(definition->GetItems().empty());
    EXPECT_FALSE(definition->m_affectsLayout);
    EXPECT_FALSE(definition->m_affectsParentLayout);
    EXPECT_FALSE(definition->m_affectsTransform);
    EXPECT_EQ(definition->m_backgroundColour.GetARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(definition->GetType(), UIPropertyType::UIPT_bool);
}

TEST(PropertyDefinitionTest, TheDefaultMustNameAnItemWhenOnlyItemsAreAllowed)
{
    struct Case
    {
        char const* m_xml;
        char const* m_default;
    };
    // Row 1: c is not an item, so the first item, a, replaces it. Row 2 lifts the restriction and
    // c stays. Row 3 matches Right without regard to case but keeps the default's own spelling.
    // Row 4 gives no default, and the first item becomes one.
    const Case cases[] = {
        {"<p name=\"s\" default=\"c\"><item>a</item><item>b</item></p>", "a"},
        {"<p name=\"s\" default=\"c\" dropDownItemsOnly=\"false\"><item>a</item><item>b</item></p>", "c"},
        {"<p name=\"s\" default=\"right\"><ITEM>Left</ITEM><item>Right</item></p>", "right"},
        {"<p name=\"s\"><item>first</item></p>", "first"},
    };
    for (Case const& entry : cases)
    {
        std::unique_ptr<PropertyDefinition<AsciiString>> definition = Load<AsciiString>(entry.m_xml);
        EXPECT_STREQ(definition->GetDefaultValue()._GetPtr(), entry.m_default) << entry.m_xml;
        EXPECT_TRUE(definition->HasDefault()) << entry.m_xml;
    }
}

TEST(PropertyDefinitionTest, DefaultsMatchItemsAsTextNotAsValues)
{
    std::unique_ptr<PropertyDefinition<int>> definition =
        Load<int>("<p name=\"n\" default=\"05\"><item>5</item><item>7</item></p>");
    EXPECT_EQ(definition->GetDefaultValue(), 5);
    // With 5 listed first, the result above could come from parsing the default or from falling
    // back. Swapping the items settles it: 05 and 5 differ as text, so the fallback picks 7.
    definition = Load<int>("<p name=\"n\" default=\"05\"><item>7</item><item>5</item></p>");
    EXPECT_EQ(definition->GetDefaultValue(), 7) << "\"05\" does not name the item \"5\"";
}

TEST(PropertyDefinitionTest, FontNamesSourceFillsItemsAndDefault)
{
    FakeSourceData data;
    std::unique_ptr<PropertyDefinition<AsciiString>> definition =
        Load<AsciiString>("<p name=\"font\" default=\"Mono\" dropDownSource=\"FONTNAMES\"><item>Extra</item></p>");
    // The source's names go in before the item from the XML. Mono is in neither, so the default
    // becomes Serif from GetDefaultFontName, not Sans, the first item.
    EXPECT_EQ(definition->GetItems(), Texts({"Sans", "Serif", "Extra"}));
    EXPECT_STREQ(definition->GetDefaultValue()._GetPtr(), "Serif");

    std::unique_ptr<PropertyDefinition<AsciiString>> lerp =
        Load<AsciiString>("<p name=\"curve\" default=\"EaseIn\" dropDownSource=\"uianimationlerp\"/>");
    EXPECT_EQ(lerp->GetItems(), Texts({"Linear", "EaseIn"}));
    EXPECT_STREQ(lerp->GetDefaultValue()._GetPtr(), "EaseIn");
    lerp = Load<AsciiString>("<p name=\"curve\" dropDownSource=\"UIAnimationLerp\"/>");
    EXPECT_STREQ(lerp->GetDefaultValue()._GetPtr(), "Linear");

    std::unique_ptr<PropertyDefinition<int>> number =
        Load<int>("<p name=\"n\" default=\"9\" dropDownSource=\"fontnames\"><item>1</item></p>");
    // Restricting the default to the items would turn 9 into 1. A matched source prevents that,
    // even though it adds no items to an int property.
    EXPECT_EQ(number->GetDefaultValue(), 9) << "the source counts as matched for other types";
    EXPECT_EQ(number->GetItems(), std::vector<int>({1}));
}

TEST(PropertyDefinitionTest, LabelsStayAlignedWithItems)
{
    // m_itemLabels runs parallel to the items. The label two belongs at index 1 and five at index
    // 4, so blanks must fill indexes 0, 2 and 3. The labelled item without a value and the empty
    // item add to neither list.
    std::unique_ptr<PropertyDefinition<int>> definition = Load<int>(
        "<p name=\"n\" dropDownItemsOnly=\"no\"><item>1</item><labeledItem value=\"2\" name=\"two\"/>"
        "<item>3</item><item>4</item><labeledItem value=\"5\" name=\"five\"/><labeledItem name=\"none\"/>"
        "<item></item></p>");
    EXPECT_EQ(definition->GetItems(), std::vector<int>({1, 2, 3, 4, 5}));
    ASSERT_EQ(definition->m_itemLabels.size(), 5u);
    char const* const labels[] = {"", "two", "", "", "five"};
    for (std::size_t index = 0; index < 5; ++index)
    {
        EXPECT_STREQ(definition->m_itemLabels[index].GetValue()._GetPtr(), labels[index]) << index;
    }
}

TEST(PropertyDefinitionTest, AliasTargetsSplitAtTheLastPoint)
{
    // Only the last point separates component from property. A target without a point, such as
    // caption, leaves the component id empty, and an alias without a target is dropped.
    std::unique_ptr<PropertyDefinition<AsciiString>> definition = Load<AsciiString>(
        "<p name=\"text\"><alias target=\"panel.label.text\"/><alias target=\"caption\"/><alias/></p>");
    ASSERT_EQ(definition->m_aliases.size(), 2u);
    EXPECT_STREQ(definition->m_aliases[0].GetComponentId().GetValue()._GetPtr(), "panel.label");
    EXPECT_STREQ(definition->m_aliases[0].GetPropertyName().GetValue()._GetPtr(), "text");
    EXPECT_TRUE(definition->m_aliases[1].GetComponentId().IsEmpty());
    EXPECT_STREQ(definition->m_aliases[1].GetPropertyName().GetValue()._GetPtr(), "caption");
}

TEST(PropertyDefinitionTest, AttributesFillTheEditorFields)
{
    std::unique_ptr<PropertyDefinition<float>> definition = Load<float>(
        "<p name=\"width\" default=\"12.5\" category=\"Layout\" min=\"-1\" max=\"100\" increment=\"0.5\""
        " backgroundColour=\"0x80FF0000\" isEditable=\"false\" affectsLayout=\"1\" affectsTransform=\"true\"/>");
    EXPECT_EQ(definition->GetDefaultValue(), 12.5f);
    EXPECT_STREQ(definition->GetDefaultValueAsString()._GetPtr(), "12.5");
    EXPECT_STREQ(definition->m_category.GetValue()._GetPtr(), "Layout");
    EXPECT_EQ(definition->m_min, -1.0f);
    EXPECT_EQ(definition->m_max, 100.0f);
    EXPECT_EQ(definition->m_increment, 0.5f);
    EXPECT_EQ(definition->m_backgroundColour.GetARGB(), 0x80FF0000u);
    EXPECT_FALSE(definition->m_isEditable);
    EXPECT_TRUE(definition->m_affectsLayout);
    EXPECT_FALSE(definition->m_affectsParentLayout);
    EXPECT_TRUE(definition->m_affectsTransform);

    // The caller must free the object CreateLoadedProperty returns. It uses the definition's own
    // name object and starts empty, without taking over the default 12.5.
    std::unique_ptr<QuoinUI::LoadedPropertyGeneric> loaded(definition->CreateLoadedProperty());
    EXPECT_EQ(loaded->GetType(), UIPropertyType::UIPT_float);
    EXPECT_TRUE(loaded->GetName().ReferenceEquals(definition->GetNameString()));
    EXPECT_TRUE(loaded->IsEmpty());
}

} // namespace PropertyDefinitionTestLocal
