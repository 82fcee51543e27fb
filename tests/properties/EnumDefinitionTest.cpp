/*
 * Covers the table that ties enum names to values and the enum property that relies on it. The
 * first tests fill tables by hand to show how names are stored, which entry wins when a name or
 * value repeats, and what a failed lookup returns. The later ones use the declared TestLayer
 * table, found by its type name, and follow it into property creation, parsing and the list of
 * choices.
 */
#include "PropertyTestUtil.h"

namespace EnumDefinitionTestLocal
{
using namespace PropertyTestUtil;

class EnumDefinitionTest : public PropertyTest
{
};

TEST_F(EnumDefinitionTest, AddValueCutsAssignmentsAndBlanks)
{
    struct Case
    {
        char const* added;
        char const* stored;
    };
    // The name ends at the first blank or '=' after its first character. "A = 3" becomes "A",
    // while "=X" and " B" keep their leading character.
    Case const cases[] = {{"A = 3", "A"}, {"A=3", "A"}, {"=X", "=X"}, {" B", " B"}, {"C D", "C"}, {"NAME", "NAME"}};
    EnumDefinition definition;
    for (Case const& testCase : cases)
    {
        definition.AddValue(1, testCase.added);
    }
    // The entries share the value 1, so they are told apart by index, which follows the order of
    // adding.
    for (int index = 0; index < definition.GetCount(); ++index)
    {
        EXPECT_STREQ(cases[index].stored, definition.GetNameAtIndex(index)._GetPtr()) << cases[index].added;
    }
}

TEST_F(EnumDefinitionTest, FirstNameWinsForAValueAndLastValueForAName)
{
    EnumDefinition definition;
    definition.AddValue(1, "A");
    definition.AddValue(1, "B");
    EXPECT_STREQ("A", definition.GetNameForValue(1)._GetPtr());
    EXPECT_EQ(1, definition.GetValue(Vantle::AsciiString("B")));
    EXPECT_EQ(2, definition.GetCount());

    EnumDefinition renamed;
    renamed.AddValue(1, "A");
    renamed.AddValue(2, "A");
    // The name now leads to the later value, 2, yet both values still lead back to "A".
    EXPECT_EQ(2, renamed.GetValue(Vantle::AsciiString("A")));
    EXPECT_STREQ("A", renamed.GetNameForValue(1)._GetPtr());
    EXPECT_STREQ("A", renamed.GetNameForValue(2)._GetPtr());
}

TEST_F(EnumDefinitionTest, MissingEntriesGiveZeroOrEmpty)
{
    EnumDefinition definition;
    definition.AddValue(4, "FOUR");
    // Starts as true so that the failed lookup has to write it.
    bool found = true;
    // Names are case sensitive. Since a miss returns 0, which could also be a real value, the
    // found flag is what tells the two apart.
    EXPECT_EQ(0, definition.GetValue(Vantle::AsciiString("four"), &found));
    EXPECT_FALSE(found);
    EXPECT_EQ(4, definition.GetValue(Vantle::AsciiString("FOUR"), &found));
    EXPECT_TRUE(found);
    // An int argument is an index, not an enum value. The one entry sits at index 0, so -1 and 1
    // are both out of range.
    EXPECT_EQ(0, definition.GetValue(-1));
    EXPECT_EQ(0, definition.GetValue(1));
    EXPECT_STREQ("", definition.GetNameAtIndex(5)._GetPtr());
    EXPECT_STREQ("", definition.GetNameForValue(99)._GetPtr());
}

TEST_F(EnumDefinitionTest, DeclaredTableKeepsDeclarationOrderAndCNumbering)
{
    EnumDefinition const& table = EnumDefinitionForType<TestLayer>();
    struct Case
    {
        char const* name;
        int value;
    };
    // The order is that of declaration, not of value: 7 comes before 6 and 5. TESTLAYER_AFTER_UI
    // is one above the 9 before it.
    Case const expected[] = {{"TESTLAYER_BACK", 7}, {"TESTLAYER_MIDDLE", 6},    {"TESTLAYER_FRONT", 5},
                             {"TESTLAYER_UI", 9},   {"TESTLAYER_AFTER_UI", 10}, {"TESTLAYER_ALIAS", 7}};
    ASSERT_EQ(6, table.GetCount());
    for (int index = 0; index < table.GetCount(); ++index)
    {
        EXPECT_STREQ(expected[index].name, table.GetNameAtIndex(index)._GetPtr());
        EXPECT_EQ(expected[index].value, table.GetValue(index));
    }
    EXPECT_EQ(TESTLAYER_AFTER_UI, table.GetValue(Vantle::AsciiString("TESTLAYER_AFTER_UI")));
    // Both BACK and ALIAS are 7; the earlier entry supplies the name.
    EXPECT_STREQ("TESTLAYER_BACK", table.GetNameForValue(7)._GetPtr());
}

TEST_F(EnumDefinitionTest, RegisteredTableIsFoundByName)
{
    Vantle::AutoInstanceList<EnumDefinitionRegister>::Walk();
    EnumDefinition const* registered = FindEnumDefinition("TestLayer");
    ASSERT_NE(nullptr, registered);
    EXPECT_EQ(6, registered->GetCount());
    EXPECT_EQ(nullptr, FindEnumDefinition("testlayer"));
}

TEST_F(EnumDefinitionTest, EnumPropertyReadsAndWritesNames)
{
    _GamePropertyPtr<GameProperty> created = Manager().CreateGamePropertyOfType("TestLayer");
    ASSERT_TRUE(created);
    auto* layer = static_cast<GamePropertyBaseType<TestLayer>*>(
        created->TryCastTo(&GamePropertyBaseType<TestLayer>::TypeInfo));
    ASSERT_NE(nullptr, layer);
    // A new property starts at the first table entry, 7, and not at 0, which no name in the table
    // has.
    EXPECT_EQ(TESTLAYER_BACK, layer->m_value);
    EXPECT_EQ(7, static_cast<int>(layer->m_defaultValue));
    EXPECT_STREQ("TESTLAYER_BACK", layer->GetValueAsString()._GetPtr());
    layer->SetValueFromString("TESTLAYER_UI");
    EXPECT_EQ(TESTLAYER_UI, layer->m_value);
    layer->SetValueFromString("testlayer_ui");
    // An unknown name is not refused. The 0 from the failed lookup is stored, and the old value is
    // lost.
    EXPECT_EQ(0, static_cast<int>(layer->m_value));
    layer->m_value = static_cast<TestLayer>(42);
    EXPECT_STREQ("", layer->GetValueAsString()._GetPtr());
}

TEST_F(EnumDefinitionTest, EnumPropertyOffersNamesInTableOrder)
{
    _GamePropertyPtr<GameProperty> layer = Manager().CreateGamePropertyOfType("TestLayer");
    std::vector<Vantle::AsciiString> names;
    GameProperty::StringValuesDelegate const provider = layer->StringValues();
    ASSERT_FALSE(provider.IsEmpty());
    provider(names, layer.Get());
    // The source appends without clearing, so two runs give 6 + 6 = 12 names and names[6] is the
    // first name again.
    provider(names, layer.Get());
    ASSERT_EQ(12u, names.size());
    EXPECT_STREQ("TESTLAYER_BACK", names[0]._GetPtr());
    EXPECT_STREQ("TESTLAYER_ALIAS", names[5]._GetPtr());
    EXPECT_STREQ("TESTLAYER_BACK", names[6]._GetPtr());
    auto plain = MakeValue<int>("i", 0);
    EXPECT_TRUE(plain->StringValues().IsEmpty());
}

} // namespace EnumDefinitionTestLocal
