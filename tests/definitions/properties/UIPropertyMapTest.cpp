/*
 * Checks the property map as a container: creating entries by type, definition or text, finding
 * them by name, laying out slots from a prototype, and cloning, backing up and restoring them
 * together. A name has one slot and its entry keeps one type, so a request for that name with
 * another type fails and leaves the entry in place. The last test covers the generator, which
 * builds entries outside a map and leaves the caller to own them.
 */
#include "definitions/properties/PropertyDefinition.h"
#include "definitions/properties/UIPropertyMap.h"
#include "definitions/properties/UIPropertyMapEntryGenerator.h"

#include "PropertyTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace UIPropertyMapTestLocal
{
using namespace Vantle;
using PropertyTestSupport::RecordingOwner;

TEST(UIPropertyMapTest, ATypedCreateOnAnotherTypeFailsAndKeepsTheEntry)
{
    UIPropertyMap map;
    UIPropertyMapEntry<AsciiString>* text = nullptr;
    ASSERT_TRUE(map.SetOrCreateProperty(UIPropertyMap::Name("caption"), AsciiString("hello"), text));
    // A marker that is not null and is never dereferenced. It proves that a failed call writes
    // null to the output, which a pointer starting at null could not show.
    UIPropertyMapEntry<float>* number = reinterpret_cast<UIPropertyMapEntry<float>*>(1);
    EXPECT_FALSE(map.SetOrCreateProperty(UIPropertyMap::Name("caption"), 3.0f, number));
    EXPECT_EQ(number, nullptr);
    EXPECT_STREQ(text->GetValue()._GetPtr(), "hello");
    EXPECT_EQ(map.GetCount(), 1u);
}

TEST(UIPropertyMapTest, AFreshEntryIsUnchangedUntilDataMarksItOrItsValueMoves)
{
    UIPropertyMap map;
    UIPropertyMapEntry<int>* count = nullptr;
    map.SetOrCreateProperty(UIPropertyMap::Name("count"), 5, count);
    EXPECT_TRUE(count->IsUnchanged());
    EXPECT_EQ(count->GetBackupValue(), 5);
    count->SetValue(6);
    EXPECT_FALSE(count->IsUnchanged());
}

TEST(UIPropertyMapTest, APrototypeLaysOutNamesBeforeTheEntriesExist)
{
    UIPropertyMap first;
    UIPropertyMapEntry<float>* x = nullptr;
    UIPropertyMapEntry<float>* y = nullptr;
    first.SetOrCreateProperty(UIPropertyMap::Name("x"), 1.0f, x);
    first.SetOrCreateProperty(UIPropertyMap::Name("y"), 2.0f, y);
    const UIPropertyMapPrototype prototype = first.CreatePrototype();

    RecordingOwner owner;
    UIPropertyMap second;
    second.Init(&owner, &prototype);
    ASSERT_EQ(second.GetCount(), 2u);
    // The prototype supplies names only. Until an entry is created, a slot answers yes to
    // ContainsPropertyKey while GetProperty returns null, so callers must not take the first as
    // proof of the second.
    EXPECT_TRUE(second.ContainsPropertyKey(AsciiString("y")));
    EXPECT_EQ(second.GetProperty(AsciiString("y")), nullptr);
    UIPropertyMapEntry<float>* secondY = nullptr;
    second.SetOrCreateProperty(UIPropertyMap::Name("y"), 3.0f, secondY);
    EXPECT_EQ(second.GetCount(), 2u) << "the entry fills the slot already in place";
    EXPECT_EQ(second.GetProperty(AsciiString("y")), secondY);
    EXPECT_EQ(second.GetParentComponent(), &owner);
}

TEST(UIPropertyMapTest, LookupsFindNamesInAnyOrder)
{
    UIPropertyMap map;
    char const* const names[] = {"a", "b", "c", "d"};
    for (char const* name : names)
    {
        UIPropertyMapEntry<int>* entry = nullptr;
        map.SetOrCreateProperty(UIPropertyMap::Name(name), 0, entry);
    }
    // Steps forward, back to the start, onto the same name twice and past a miss, so a lookup must
    // not depend on where the previous one ended.
    char const* const order[] = {"c", "d", "a", "a", "b", "d", "missing"};
    for (char const* name : order)
    {
        UIPropertyMapEntryGeneric* entry = map.GetProperty(AsciiString(name));
        if (AsciiString(name) == AsciiString("missing"))
        {
            EXPECT_EQ(entry, nullptr);
        }
        else
        {
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_STREQ(entry->GetName().GetValue()._GetPtr(), name);
        }
    }
    EXPECT_NE(map.GetProperty(AsciiString("C")), nullptr) << "a text lookup ignores case";
}

TEST(UIPropertyMapTest, ClonePropertiesIntoAnEmptyMapCopiesEveryEntryInOrder)
{
    UIPropertyMap source;
    UIPropertyMapEntry<int>* width = nullptr;
    UIPropertyMapEntry<bool>* visible = nullptr;
    source.SetOrCreateProperty(UIPropertyMap::Name("width"), 10, width);
    source.SetOrCreateProperty(UIPropertyMap::Name("visible"), true, visible);
    width->SetValue(12);
    width->SetExplicit(true);

    UIPropertyMap target;
    target.CloneProperties(source);
    ASSERT_EQ(target.GetCount(), 2u);
    // Relies on the clone keeping the source's order: the first slot must be width, an int, for
    // this cast to be valid. The count check above makes sure that there is a first slot.
    UIPropertyMapEntry<int>* copied = static_cast<UIPropertyMapEntry<int>*>(target.Begin()->m_entry);
    EXPECT_STREQ(copied->GetName().GetValue()._GetPtr(), "width");
    EXPECT_EQ(copied->GetValue(), 12);
    EXPECT_EQ(copied->GetBackupValue(), 10);
    EXPECT_TRUE(copied->IsExplicit());
    EXPECT_EQ(copied->GetParent(), &target);

    // Matching slots copy pairwise.
    width->SetValue(30);
    // Both maps now have the same slots, so the existing entries are overwritten and not replaced.
    // That is why the pointer in copied can still be read and shows 30.
    target.CloneProperties(source);
    EXPECT_EQ(copied->GetValue(), 30);
    EXPECT_EQ(target.GetCount(), 2u);
}

TEST(UIPropertyMapTest, ExternalEntriesAreLentNotOwned)
{
    // Lives outside the inner block because the map keeps only a pointer to it and must be
    // destroyed first. It needs its name before it is added, since the map files entries by name.
    UIPropertyMapEntry<int> member;
    member.SetName(UIPropertyMap::Name("member"));
    {
        RecordingOwner owner;
        UIPropertyMap map;
        map.Init(&owner, nullptr);
        EXPECT_TRUE(map.TryAddNewExternalProperty(&member));
        // The name is already taken, so the second attempt is refused.
        EXPECT_FALSE(map.TryAddNewExternalProperty(&member));
        member.SetValue(3);
        EXPECT_EQ(owner.CountFor(&member), 1);
    }
    // Makes sure the member no longer refers to the map, which ended with the block above.
    member.SetParent(nullptr);
    EXPECT_EQ(member.GetValue(), 3) << "the map's destruction left the member alone";
}

TEST(UIPropertyMapTest, BackupAndRestoreEveryEntry)
{
    UIPropertyMap map;
    UIPropertyMapEntry<float>* a = nullptr;
    UIPropertyMapEntry<Colour>* b = nullptr;
    map.SetOrCreateProperty(UIPropertyMap::Name("a"), 1.0f, a);
    map.SetOrCreateProperty(UIPropertyMap::Name("b"), Colour::Red, b);
    a->SetValue(2.0f);
    // Moves the backup of a from 1 to 2, while b's stays Red. The later writes of 3 and Blue are
    // then undone to 2 and Red; without this call a would return to 1.
    map.BackupProperties();
    a->SetValue(3.0f);
    b->SetValue(Colour::Blue);
    map.RestoreBackupProperties();
    EXPECT_EQ(a->GetValue(), 2.0f);
    EXPECT_EQ(b->GetValue(), Colour::Red);
}

TEST(UIPropertyMapTest, ADefinitionOnlyAddsItsAffectsFlags)
{
    PropertyDefinition<float> definition(AsciiString("width"));
    definition.SetDefaultValue(5.0f);
    definition.m_affectsLayout = Boolean(true);

    UIPropertyMap map;
    UIPropertyMapEntryGeneric* created = map.SetOrCreateProperty(definition);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->AffectsLayout());
    EXPECT_FALSE(created->AffectsTransform());
    EXPECT_TRUE(created->EqualsString("5"));

    // Sets a flag that neither definition asks for. The second definition has no flags at all, yet
    // layout and transform both survive, because applying a definition to an existing entry can
    // switch flags on but not off.
    created->SetAffectsTransform(true);
    PropertyDefinition<float> second(AsciiString("width"));
    EXPECT_EQ(map.SetOrCreateProperty(second), created);
    EXPECT_TRUE(created->AffectsLayout());
    EXPECT_TRUE(created->AffectsTransform());

    PropertyDefinition<int> wrongType(AsciiString("width"));
    // The entry under this name holds a float, so a definition for int gets null and not the
    // existing entry.
    EXPECT_EQ(map.SetOrCreateProperty(wrongType), nullptr);
}

TEST(UIPropertyMapTest, CreateFromTextChecksTheType)
{
    UIPropertyMap map;
    UIPropertyMapEntryGeneric* colour =
        map.SetOrCreateProperty(UIPropertyType::UIPT_colour, UIPropertyMap::Name("tint"), "0xFF0000");
    ASSERT_NE(colour, nullptr);
    // Six hex digits leave out alpha, which is then taken as 255. The text form lists red, green,
    // blue and alpha in decimal, so it is not the text that was parsed.
    EXPECT_STREQ(colour->GetValueAsString()._GetPtr(), "255,0,0,255");
    EXPECT_EQ(map.SetOrCreateProperty(UIPropertyType::UIPT_int, UIPropertyMap::Name("tint"), "4"), nullptr);
    // 11 lies just past the highest valid type id, so no entry can be built for it.
    EXPECT_EQ(map.SetOrCreateProperty(static_cast<UIPropertyType::UIPropertyType>(11), UIPropertyMap::Name("other"), "4"),
              nullptr);
}

TEST(UIPropertyMapEntryGeneratorTest, EntriesStartWithTheirValueAsBackup)
{
    PropertyDefinition<int> definition(AsciiString("count"));
    definition.SetDefaultValue(5);
    definition.m_affectsLayout = Boolean(true);
    std::unique_ptr<UIPropertyMapEntryGeneric> fromDefinition(
        QuoinUI::UIPropertyMapEntryGenerator::CreateFromPropertyDefinition(definition));
    ASSERT_NE(fromDefinition, nullptr);
    UIPropertyMapEntry<int>* typed = static_cast<UIPropertyMapEntry<int>*>(fromDefinition.get());
    EXPECT_EQ(typed->GetValue(), 5);
    // The generator stores the starting value as the backup too. Without that, the entry would
    // count as changed before anyone wrote to it, and a restore would not bring back 5.
    EXPECT_EQ(typed->GetBackupValue(), 5);
    EXPECT_TRUE(typed->AffectsLayout());
    EXPECT_FALSE(typed->AffectsParentLayout());
    EXPECT_FALSE(typed->AffectsTransform());
    EXPECT_TRUE(typed->IsUnchanged());
    EXPECT_STREQ(typed->GetName().GetValue()._GetPtr(), "count");

    std::unique_ptr<UIPropertyMapEntryGeneric> fromText(
        QuoinUI::UIPropertyMapEntryGenerator::CreateFromSerialized(UIPropertyType::UIPT_colour, AsciiString("tint"), "0xFF0000"));
    // The generator returns null for a type id it cannot build, as the last check shows, so the
    // result must be tested before use.
    ASSERT_NE(fromText, nullptr);
    EXPECT_EQ(static_cast<UIPropertyMapEntry<Colour>*>(fromText.get())->GetValue(), Colour::Red);
    EXPECT_EQ(QuoinUI::UIPropertyMapEntryGenerator::CreateFromSerialized(static_cast<UIPropertyType::UIPropertyType>(11),
                                                                         AsciiString("x"), "1"),
              nullptr);
}

} // namespace UIPropertyMapTestLocal
