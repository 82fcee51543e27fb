/*
 * Checks that four enums are registered as game properties under their type names and keep to
 * those names through text, XML and JSON. The fixture brings the property manager up before a test
 * and destroys it afterwards, so properties can be created by type name inside a test body. The
 * table-driven tests compare three views of an enum: the names a property offers, the rows of its
 * EnumDefinition, and the text a property reads or writes. The last two tests cover change reports
 * and the interplay of a value loaded from XML with a default given in code.
 */
#include "game/base/GamePropertyEnums.h"

#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyEnum.h"
#include "properties/GamePropertyManager.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace
{
namespace GamePropertyEnumsTestLocal
{
// The manager is a singleton, so it is rebuilt for each test and no property created in one test
// may be kept for the next.
class GamePropertyEnumsTest : public ::testing::Test
{
protected:
    void SetUp() override { GamePropertyManager::Init(false, "base"); }
    void TearDown() override { GamePropertyManager::Destroy(); }

    // Needs SetUp to have run, since it goes through the manager's instance. An unregistered type
    // is expected to show up as an empty pointer, which callers test before use.
    static _GamePropertyPtr<GameProperty> Create(char const* typeName)
    {
        return GamePropertyManager::GetInstance()->CreateGamePropertyOfType(typeName);
    }

    // Asks a new property for its list of choices, as an editor would, instead of reading the enum
    // table. A type that cannot be created yields an empty list, so the comparison in the test
    // fails with a readable message instead of dereferencing null.
    static std::vector<std::string> Names(char const* typeName)
    {
        _GamePropertyPtr<GameProperty> property = Create(typeName);
        std::vector<Vantle::AsciiString> names;
        if (property)
        {
            property->StringValues()(names, property.Get());
        }
        // Copied into std::string so that gtest can compare and print the names.
        std::vector<std::string> result;
        for (Vantle::AsciiString const& name : names)
        {
            result.push_back(name._GetPtr());
        }
        return result;
    }
};

TEST_F(GamePropertyEnumsTest, EachEnumIsRegisteredUnderItsFileNameWithItsRowsInTableOrder)
{
    struct Case
    {
        char const* m_typeName;
        std::vector<std::string> m_names;
        std::vector<int> m_values;
    };
    // Names and values are parallel lists, so they must stay the same length. Row order is not
    // always value order: in DrawLayer, DRAWLAYER_AIR_UNITS is row 5 with value 7, while
    // DRAWLAYER_PROJECTILES is row 7 with value 5. A change that derives the value from the row
    // index would fail there.
    Case const cases[] = {
        {"TextureBlend", {"TB_None", "TB_Blended", "TB_Additive", "TB_Premultiplied"}, {0, 1, 2, 3}},
        {"DrawLayer",
         {"DRAWLAYER_SHADOWS", "DRAWLAYER_GROUND_UNITS", "DRAWLAYER_WYRMCRUSHER_SEGMENTS", "DRAWLAYER_BUILDINGS",
          "DRAWLAYER_BUILDINGS_DAMAGE", "DRAWLAYER_AIR_UNITS", "DRAWLAYER_FLOATING_SEGMENTS", "DRAWLAYER_PROJECTILES",
          "DRAWLAYER_EFFECTS", "DRAWLAYER_UI", "DRAWLAYER_OVER_ALL_UI", "DRAWLAYER_UI_POPUPS"},
         {0, 1, 2, 3, 4, 7, 6, 5, 8, 9, 10, 11}},
        {"SegmentColour",
         {"red", "orange", "yellow", "green", "blue", "purple", "head", "tail", "powerupNuke", "powerupRapidFire",
          "powerupShield", "RESOURCE"},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"SegmentPowerup",
         {"SEGMENTPOWERUP_NONE", "SEGMENTPOWERUP_SHIELD", "SEGMENTPOWERUP_RAPIDFIRE", "SEGMENTPOWERUP_HEAL_GADGET",
          "SEGMENTPOWERUP_HEAL", "SEGMENTPOWERUP_SEGMENT_MAGNET", "SEGMENTPOWERUP_MINI_SHIELD",
          "SEGMENTPOWERUP_INVINCIBLE", "SEGMENTPOWERUP_BUTTON_NUKE", "SEGMENTPOWERUP_BUTTON_HEAL",
          "SEGMENTPOWERUP_HEAL_DRONE", "SEGMENTPOWERUP_MONEY_GET", "SEGMENTPOWERUP_PREMIUM_GET"},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(entry.m_names, Names(entry.m_typeName)) << entry.m_typeName;
        EnumDefinition const* definition = FindEnumDefinition(entry.m_typeName);
        // An assertion, not an expectation, because the next lines dereference the pointer.
        ASSERT_NE(nullptr, definition) << entry.m_typeName;
        // Catches rows added to the enum but not to this table, which the lookup by name below
        // would miss.
        ASSERT_EQ(static_cast<int>(entry.m_values.size()), definition->GetCount()) << entry.m_typeName;
        for (size_t index = 0; index < entry.m_values.size(); ++index)
        {
            EXPECT_EQ(entry.m_values[index], definition->GetValue(Vantle::AsciiString(entry.m_names[index].c_str())))
                << entry.m_names[index];
        }
    }
}

TEST_F(GamePropertyEnumsTest, NewPropertiesStartAtTheFirstRowAndUnknownNamesReadAsZero)
{
    struct Case
    {
        char const* m_typeName;
        char const* m_zeroName;
        char const* m_unknownName;
    };
    // Three of the unknown names differ from real ones only in letter case, such as tb_additive
    // for TB_Additive, so they also pin that the lookup is case sensitive. DRAWLAYER_SKY matches
    // no row at all.
    Case const cases[] = {
        {"TextureBlend", "TB_None", "tb_additive"},
        {"DrawLayer", "DRAWLAYER_SHADOWS", "DRAWLAYER_SKY"},
        {"SegmentColour", "red", "Purple"},
        {"SegmentPowerup", "SEGMENTPOWERUP_NONE", "SEGMENTPOWERUP_heal"},
    };
    for (Case const& entry : cases)
    {
        _GamePropertyPtr<GameProperty> property = Create(entry.m_typeName);
        ASSERT_TRUE(property) << entry.m_typeName;
        EXPECT_STREQ(entry.m_zeroName, property->GetValueAsString()._GetPtr()) << entry.m_typeName;
        property->SetValueFromString(Vantle::AsciiString(entry.m_unknownName));
        EXPECT_STREQ(entry.m_zeroName, property->GetValueAsString()._GetPtr()) << entry.m_typeName;
    }
}

TEST_F(GamePropertyEnumsTest, EveryDrawLayerSurvivesXmlAndJsonByName)
{
    // Walks the definition itself, so a newly added layer is covered without touching this test.
    EnumDefinition const& definition = EnumDefinitionForType<DrawLayer>();
    for (int index = 0; index < definition.GetCount(); ++index)
    {
        // Index and value differ for some rows: index 5 gives value 7, which must be written as
        // DRAWLAYER_AIR_UNITS. Storing the index by mistake would be noticed here.
        DrawLayer const layer = static_cast<DrawLayer>(definition.GetValue(index));
        GamePropertyEnum<DrawLayer> written;
        written.SetID("layer");
        written.m_value = layer;

        TiXmlElement element("DrawLayer");
        written.Write(&element);
        // The attribute holds the name, not the number, so saved data does not depend on the
        // numeric values.
        EXPECT_STREQ(definition.GetNameAtIndex(index)._GetPtr(), element.Attribute("value"));
        // A separate property does the reading, so the value can only have come from the element
        // and not from the writer.
        GamePropertyEnum<DrawLayer> fromXml;
        fromXml.Parse(&element);
        EXPECT_EQ(layer, fromXml.m_value);

        Json::Value json;
        written.Write(json);
        GamePropertyEnum<DrawLayer> fromJson;
        fromJson.Parse(json);
        EXPECT_EQ(layer, fromJson.m_value);
    }
}

TEST_F(GamePropertyEnumsTest, BlendModeTextChangesReportOnlyRealChanges)
{
    struct Case
    {
        Vantle::TextureInfo::TextureBlendMode m_held;
        char const* m_text;
        int m_expected;
        int m_reports;
        char const* m_before;
    };
    // Setting the text already held reports nothing. The wrongly cased tb_additive ends at value
    // 0, where the property already was, and is still expected to give one report, with TB_None as
    // the text before.
    Case const cases[] = {
        {Vantle::TextureInfo::TB_Additive, "TB_Additive", 2, 0, ""},
        {Vantle::TextureInfo::TB_None, "tb_additive", 0, 1, "TB_None"},
        {Vantle::TextureInfo::TB_None, "TB_Premultiplied", 3, 1, "TB_None"},
    };
    for (Case const& entry : cases)
    {
        GamePropertyEnum<Vantle::TextureInfo::TextureBlendMode> property;
        // Written straight to the field before the listener is attached, so preparing the case
        // cannot count as a report.
        property.m_value = entry.m_held;
        int reports = 0;
        std::string before;
        // Captures the two locals by reference, so it must not be called after this loop pass
        // ends.
        auto listener = [&](GameProperty*, Vantle::AsciiString const& text) {
            ++reports;
            before = text._GetPtr();
        };
        property.GetOnValueChangedWithBeforeValueEvent().Add(listener);
        property.SetValueFromString(Vantle::AsciiString(entry.m_text));
        EXPECT_EQ(entry.m_expected, static_cast<int>(property.m_value)) << entry.m_text;
        EXPECT_EQ(entry.m_reports, reports) << entry.m_text;
        if (entry.m_reports > 0)
        {
            EXPECT_EQ(entry.m_before, before) << entry.m_text;
        }
    }
}

TEST_F(GamePropertyEnumsTest, CodeDefaultStaysBesideTheFileValueAndResetRestoresIt)
{
    _GamePropertyPtr<GamePropertyContainer> container = GamePropertyContainer::NewContainer("texture");
    // Plays the part of a saved file: the id attribute is what the later request for "Blend Mode"
    // has to match.
    TiXmlElement element("TextureBlend");
    element.SetAttribute("id", "Blend Mode");
    element.SetAttribute("value", "TB_Additive");
    _GamePropertyPtr<GameProperty> loaded = Create("TextureBlend");
    loaded->Parse(&element);
    container->AddProperty(loaded, true, -1);

    GamePropertyBaseType<Vantle::TextureInfo::TextureBlendMode>* blend = nullptr;
    // The property is already in the container, so this call must find it and point blend at it.
    // The file's TB_Additive stays as the value, and TB_Blended from the call becomes the default
    // only.
    GamePropertyContainer::MakeOrUpdateProperty<Vantle::TextureInfo::TextureBlendMode>(
        container.Get(), blend, "Blend Mode", Vantle::TextureInfo::TB_Blended);
    ASSERT_NE(nullptr, blend);
    EXPECT_EQ(Vantle::TextureInfo::TB_Additive, blend->m_value);
    EXPECT_EQ(Vantle::TextureInfo::TB_Blended, blend->m_defaultValue);
    // Starts at a value that is neither the loaded one nor the default, so reading TB_Blended at
    // the end shows that the property wrote through the link.
    Vantle::TextureInfo::TextureBlendMode linked = Vantle::TextureInfo::TB_None;
    blend->AddLink(&linked);
    blend->ResetToDefaultValues();
    EXPECT_EQ(Vantle::TextureInfo::TB_Blended, blend->m_value);
    EXPECT_EQ(Vantle::TextureInfo::TB_Blended, linked);
}
} // namespace GamePropertyEnumsTestLocal
} // namespace
