/*
 * Checks the picker that keeps a template name and spawns from it, and the delegates that list the
 * names to choose from. Both can start from a type name alone and find the builder through the
 * shared EntityManager instance, which SetUp points at the fixture's manager. Sprites() registers
 * and loads that builder and Picker() makes the picker, in either order: some tests ask before the
 * builder exists to see what happens then and whether a later request succeeds.
 */
#include "EntityTestSupport.h"

#include "core/base/MissingNames.h"
#include "game/entities/EntityPicker.h"
#include "game/entities/TemplateNamePickerDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace EntityPickerTestLocal
{
using namespace EntityTestSupport;

class EntityPickerTest : public EntityFixture
{
protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        // Pickers and name delegates are given only a type name, so without this they could not
        // reach the builders registered in the fixture's manager.
        EntityManager::SetInstance(&m_manager);
        m_schema = GamePropertyContainer::NewContainer(Vantle::AsciiString("schema"));
    }

    void TearDown() override
    {
        // The picker was set up on the schema, so it is released first, and the base fixture is
        // torn down last.
        m_picker.reset();
        m_schema = nullptr;
        EntityFixture::TearDown();
    }

    /// A loaded builder of type "Sprites" with the given templates.
    TestBuilder& Sprites(std::string const& templates)
    {
        WriteTemplates("Sprites", templates);
        TestBuilder& builder = AddBuilder("Sprites", 4);
        builder.LoadContent();
        return builder;
    }

    /// A picker for "Sprites" under the key "sprite", with the chosen name.
    EntityPicker& Picker(char const* chosen, char const* type = "Sprites")
    {
        // A second call deletes the picker made by the first, so a reference from an earlier call
        // must not be used after it.
        m_picker.reset(new EntityPicker());
        m_picker->SetupForType(m_schema.Get(), Vantle::AsciiString("sprite"), Vantle::AsciiString(type));
        m_picker->GetStringProperty()->SetValueFromString(Vantle::AsciiString(chosen));
        return *m_picker;
    }

    // Turns the names into standard strings, so that the lists compare by content and print
    // readably when a test fails.
    static std::vector<std::string> Texts(std::vector<Vantle::AsciiString> const& names)
    {
        std::vector<std::string> texts;
        for (Vantle::AsciiString const& name : names)
        {
            texts.push_back(name._GetPtr());
        }
        return texts;
    }

    _GamePropertyPtr<GamePropertyContainer> m_schema;
    std::unique_ptr<EntityPicker> m_picker;
};

// The order and the two kinds of property both matter: the list tests expect file order, and
// "boom" shows that a template of another property type is accepted too.
char const* const kTemplates =
    R"(<TestEntityProperties id="spark"/><TestBossProperties id="boom"/><TestEntityProperties id="Default"/>)";

// The builder is loaded before the name is set, so the alias is already there before Create is
// called.
TEST_F(EntityPickerTest, ChosenNameResolvesAndSpawnsFromItsTemplate)
{
    Sprites(kTemplates);
    EntityPicker& picker = Picker("boom");
    ASSERT_NE(nullptr, picker.GetAlias());
    EXPECT_STREQ("boom", picker.GetAlias()->GetID()._GetPtr());
    IEntity* entity = picker.Create(nullptr);
    ASSERT_NE(nullptr, entity);
    EXPECT_STREQ("boom", entity->GetProperty()->GetID()._GetPtr());
}

// The templates include one called "Default", so a fallback to it would show up here as a spawned
// entity and a count of 1.
TEST_F(EntityPickerTest, EmptyChoiceNeverSpawnsEvenWithADefaultTemplate)
{
    TestBuilder& builder = Sprites(kTemplates);
    EntityPicker& picker = Picker("");
    EXPECT_EQ(nullptr, picker.Create(nullptr));
    EXPECT_EQ(0, builder.GetCount());
}

TEST_F(EntityPickerTest, UnknownNameStaysUnresolvedAndSpawnsNothing)
{
    Sprites(kTemplates);
    EntityPicker& picker = Picker("missing");
    EXPECT_EQ(nullptr, picker.GetAlias());
    // The list of misses is shared, so it is emptied before the requests that count, and again at
    // the end to leave nothing for other tests.
    Vantle::MissingNames::Clear();
    for (int ask = 0; ask < 2; ++ask)
    {
        EXPECT_EQ(nullptr, picker.Create(nullptr));
    }
    // The miss is reported once, at the line that asked to spawn.
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    ASSERT_EQ(1u, missing.size());
    EXPECT_EQ(std::string(Vantle::MissingNames::kTemplate), missing[0].m_kind);
    EXPECT_EQ("missing", missing[0].m_name);
    // Position 0 means that the place begins with this file's path. The line after the colon is
    // left open, so moving code does not break the test.
    EXPECT_EQ(0u, missing[0].m_where.find("tests/game/entities/EntityPickerTest.cpp:")) << missing[0].m_where;
    Vantle::MissingNames::Clear();
}

// Even without a builder the list of choices is not empty: it still has the blank entry that
// stands for no choice.
TEST_F(EntityPickerTest, TypeWithoutBuilderMakesEveryOperationANoOp)
{
    EntityPicker& picker = Picker("spark", "Nobody");
    EXPECT_EQ(nullptr, picker.GetBuilder());
    std::vector<Vantle::AsciiString> values;
    picker.StringValues(values);
    EXPECT_EQ((std::vector<std::string>{""}), Texts(values));
    EXPECT_EQ(nullptr, picker.Create(nullptr));
}

// The picker keeps the chosen name while it cannot be resolved, so the order of set-up does not
// matter. A successful Create also fills in the alias.
TEST_F(EntityPickerTest, PickerResolvesOnceItsBuilderIsRegistered)
{
    EntityPicker& picker = Picker("spark");
    EXPECT_EQ(nullptr, picker.GetAlias());
    Sprites(kTemplates);
    ASSERT_NE(nullptr, picker.Create(nullptr)) << "Create retries the name";
    EXPECT_NE(nullptr, picker.GetAlias());
}

TEST_F(EntityPickerTest, ChoicesStartEmptyThenListTheTemplatesThatPassTheFilter)
{
    Sprites(kTemplates);
    EntityPicker& picker = Picker("");
    std::vector<Vantle::AsciiString> values;
    picker.StringValues(values);
    EXPECT_EQ((std::vector<std::string>{"", "spark", "boom", "Default"}), Texts(values));
}

// The builder is looked up on each call and not when the delegate is made. Until it is found the
// list stays wholly empty, without even the blank entry asked for by the true flag.
TEST_F(EntityPickerTest, NameDelegateFindsItsBuilderOnceRegistered)
{
    TemplateNamePickerDelegate::PickerDelegate choices =
        MakeTemplateNamePickerDelegate(Vantle::AsciiString("Sprites"), true);
    std::vector<Vantle::AsciiString> before;
    choices(before, nullptr);
    EXPECT_TRUE(before.empty());
    Sprites(kTemplates);
    std::vector<Vantle::AsciiString> after;
    choices(after, nullptr);
    EXPECT_EQ((std::vector<std::string>{"", "spark", "boom", "Default"}), Texts(after));
}

// The names "b" and "a" are out of alphabetical order on purpose, so a sorted list would fail.
TEST_F(EntityPickerTest, BuilderDelegateWithoutEmptyListsExactlyTheTemplatesInFileOrder)
{
    TestBuilder& builder = Sprites(R"(<TestEntityProperties id="b"/><TestEntityProperties id="a"/>)");
    std::vector<Vantle::AsciiString> names;
    MakeTemplateNamePickerDelegate(&builder, false)(names, nullptr);
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), Texts(names));
    // A null builder gives an empty delegate, which callers can detect with IsEmpty. The cast
    // selects the overload that takes a builder pointer.
    EXPECT_TRUE(MakeTemplateNamePickerDelegate(static_cast<IEntityBuilder*>(nullptr), true).IsEmpty());
}

// Equality goes by content, so two delegates made separately from the same arguments match. One
// made from a builder and one made from its name differ, even though both lead to the same
// templates.
TEST_F(EntityPickerTest, DelegatesAreEqualByBuilderFlagAndName)
{
    TestBuilder& builder = AddBuilder("Sprites", 1);
    Vantle::AsciiString const name("Sprites");
    EXPECT_TRUE(MakeTemplateNamePickerDelegate(name, true) == MakeTemplateNamePickerDelegate(name, true));
    EXPECT_FALSE(MakeTemplateNamePickerDelegate(name, true) == MakeTemplateNamePickerDelegate(name, false));
    EXPECT_TRUE(MakeTemplateNamePickerDelegate(&builder, true) == MakeTemplateNamePickerDelegate(&builder, true));
    EXPECT_FALSE(MakeTemplateNamePickerDelegate(&builder, true) == MakeTemplateNamePickerDelegate(name, true));
}
} // namespace EntityPickerTestLocal
} // namespace
