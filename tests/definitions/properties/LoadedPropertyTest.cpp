/*
 * Checks properties that hold a separate value for each SKU, from reading strings to filling a
 * property map. A lookup starts at one SKU and follows its fallbacks until a value turns up, the
 * chain ends or it loops. The fixture is itself the SKU provider, so code that asks for the
 * current or default SKU gets the fixture's members. It must therefore exist before such a lookup,
 * and a test can change the current SKU by setting m_current.
 */
#include "definitions/properties/LoadedProperty.h"
#include "definitions/properties/LoadedPropertyMap.h"
#include "definitions/properties/SkuDefinition.h"
#include "definitions/properties/SkuLookup.h"
#include "definitions/properties/UIPropertyMap.h"
#include "definitions/properties/UIPropertyMapEntryGenerator.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace LoadedPropertyTestLocal
{
using namespace Vantle;
using QuoinUI::LoadedProperty;
using QuoinUI::LoadedPropertyGeneric;

/// SKUs "tablet" (index 1, falls back to "phone"), "phone" (index 0, primary, falls back to the
/// default) and "loop" (falls back to itself's partner "pool" and back); "phone" is current.
class SkuFixture : public ::testing::Test, public QuoinUI::ISkuProvider
{
protected:
    SkuFixture()
        : m_phone(AsciiString("phone"), AsciiString("~default"), 640, 960),
          m_tablet(AsciiString("tablet"), AsciiString("phone"), 768, 1024),
          m_loop(AsciiString("loop"), AsciiString("pool"), 1, 1),
          m_pool(AsciiString("pool"), AsciiString("loop"), 1, 1),
          m_self(AsciiString("self"), AsciiString("self"), 1, 1),
          m_current(&m_phone)
    {
        m_phone.SetIndex(0);
        m_tablet.SetIndex(1);
        m_phone.SetFallback(&m_default);
        m_tablet.SetFallback(&m_phone);
        m_loop.SetFallback(&m_pool);
        m_pool.SetFallback(&m_loop);
        // A loop of one step, beside the two-step loop of m_loop and m_pool. None of these three
        // chains reaches m_default.
        m_self.SetFallback(&m_self);
        // Registered last, once the definitions and their fallbacks are set. The destructor clears
        // it again, so that no pointer to a destroyed fixture stays registered between tests.
        QuoinUI::SetSkuProvider(this);
    }
    ~SkuFixture() override { QuoinUI::SetSkuProvider(nullptr); }

    SkuDefinition* GetDefaultSkuDefinition() override { return &m_default; }
    SkuDefinition* GetCurrentSkuDefinition() override { return m_current; }
    SkuDefinition* GetPrimarySkuDefinition() override { return &m_phone; }

    SkuDefinition m_default;
    SkuDefinition m_phone;
    SkuDefinition m_tablet;
    SkuDefinition m_loop;
    SkuDefinition m_pool;
    SkuDefinition m_self;
    SkuDefinition* m_current;
};

TEST_F(SkuFixture, TheBuiltInDefaultSkuSortsLast)
{
    EXPECT_STREQ(m_default.GetName()._GetPtr(), "~default");
    // The largest 32-bit unsigned value, so no other index can sort after it.
    EXPECT_EQ(m_default.GetSortIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(QuoinUI::GetSkuFallback(&m_default), nullptr);
    EXPECT_EQ(QuoinUI::GetSkuFallback(&m_self), nullptr) << "a SKU that names itself has no fallback";
}

TEST_F(SkuFixture, ValuesFallBackAlongTheChainToTheDefaultSku)
{
    LoadedProperty<float> alpha(LoadedPropertyGeneric::Name("alpha"));
    alpha.SetSkuValueFromString(&m_default, "0.5");
    alpha.SetSkuValueFromString(&m_tablet, "0.75");
    // m_phone has no value of its own and takes the default's 0.5, while m_tablet finds its own
    // 0.75 and looks no further.
    EXPECT_STREQ(alpha.GetValueAsString(&m_phone)._GetPtr(), "0.5");
    EXPECT_STREQ(alpha.GetValueAsString(&m_tablet)._GetPtr(), "0.75");
    EXPECT_TRUE(alpha.HasValue());

    LoadedProperty<bool> flag(LoadedPropertyGeneric::Name("flag"));
    // Without any value the text is that of the type's default, so only HasValue can tell "not
    // set" from a stored false.
    EXPECT_STREQ(flag.GetValueAsString()._GetPtr(), "False");
    EXPECT_FALSE(flag.HasValue());
}

TEST_F(SkuFixture, ALoopingOrSelfNamingFallbackEndsTheWalk)
{
    LoadedProperty<int> value(LoadedPropertyGeneric::Name("value"));
    value.SetSkuValueFromString(&m_default, "3");
    // The walk goes from m_loop to m_pool and back, then gives up. It does not jump to the default
    // SKU, so the stored 3 stays unfound. A null SKU is likewise answered with null, not with the
    // default's value.
    EXPECT_EQ(value.GetValueForSku(&m_loop), nullptr);
    EXPECT_EQ(value.GetValueForSku(&m_self), nullptr);
    EXPECT_EQ(value.GetValueForSku(nullptr), nullptr);
    // With a value on m_pool, the same walk succeeds at its second stop, before the loop closes.
    value.SetSkuValueFromString(&m_pool, "4");
    ASSERT_NE(value.GetValueForSku(&m_loop), nullptr);
    EXPECT_EQ(*value.GetValueForSku(&m_loop), 4);
}

TEST_F(SkuFixture, OneValuePerSkuInFirstGivenOrder)
{
    LoadedProperty<int> value(LoadedPropertyGeneric::Name("value"));
    value.SetSkuValueFromString(&m_tablet, "1");
    value.SetSkuValueFromString(&m_phone, "2");
    // Setting a SKU again overwrites in place: m_tablet goes from 1 to 3 and stays first, and the
    // count remains two.
    value.SetSkuValueFromString(&m_tablet, "3");
    ASSERT_EQ(value.GetSkuValues().GetCount(), 2u);
    EXPECT_EQ(value.GetSkuValues().Begin()->first, &m_tablet);
    EXPECT_EQ(value.GetSkuValues().Begin()->second, 3);
    // The result tells whether there was a value to remove; a miss changes nothing.
    EXPECT_FALSE(value.RemoveSkuValue(&m_default));
    EXPECT_EQ(value.GetSkuValues().GetCount(), 2u);
    EXPECT_TRUE(value.RemoveSkuValue(&m_tablet));
    value.SetSkuValueFromString(nullptr, "9");
    EXPECT_EQ(value.GetSkuValues().GetCount(), 1u) << "a value without a SKU is not stored";
    EXPECT_FALSE(value.IsEmpty());
    EXPECT_FALSE(value.HasNoSkuValues());
}

TEST_F(SkuFixture, CollapseKeepsTheFoundValueUnderTheDefaultSku)
{
    LoadedProperty<int> value(LoadedPropertyGeneric::Name("value"));
    value.SetSkuValueFromString(&m_default, "7");
    value.SetSkuValueFromString(&m_loop, "8");
    // The search runs m_tablet, m_phone, m_default and finds 7. That value is stored under the
    // default SKU and the others are dropped, including the 8 of m_loop, which is not on this
    // chain.
    value.CollapseToSku(&m_tablet);
    ASSERT_EQ(value.GetSkuValues().GetCount(), 1u);
    EXPECT_EQ(value.GetSkuValues().Begin()->first, &m_default);
    EXPECT_EQ(value.GetSkuValues().Begin()->second, 7);

    LoadedProperty<int> empty(LoadedPropertyGeneric::Name("empty"));
    // When the search finds nothing, nothing is stored, not even the type's default value.
    empty.CollapseToSku(&m_tablet);
    EXPECT_TRUE(empty.HasNoSkuValues());
}

TEST_F(SkuFixture, WriteToXmlPutsOtherSkusInSortOrder)
{
    SkuDefinition late(AsciiString("late"), AsciiString("~default"), 1, 1);
    SkuDefinition early(AsciiString("early"), AsciiString("~default"), 1, 1);
    // The values are added in the order late, early, against these indices, so the expected output
    // can come only from sorting.
    late.SetIndex(2);
    early.SetIndex(1);
    LoadedProperty<AsciiString> text(LoadedPropertyGeneric::Name("text"));
    text.SetSkuValueFromString(&m_default, "base");
    text.SetSkuValueFromString(&late, "two");
    text.SetSkuValueFromString(&early, "one");

    TiXmlElement element("property");
    text.WriteToXml(element);
    // The default SKU's value sits on the element itself, and each other SKU gets a "skuval"
    // child. The last check makes sure the default is not repeated as a child.
    EXPECT_STREQ(element.Attribute("value"), "base");
    TiXmlElement const* first = element.FirstChildElement("skuval");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Attribute("sku"), "early");
    EXPECT_STREQ(first->Attribute("value"), "one");
    TiXmlElement const* second = first->NextSiblingElement("skuval");
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->Attribute("sku"), "late");
    EXPECT_EQ(second->NextSiblingElement("skuval"), nullptr);
}

TEST_F(SkuFixture, EntriesAreMadeFromTheCurrentSkuValue)
{
    LoadedProperty<float> alpha(LoadedPropertyGeneric::Name("alpha"));
    alpha.SetSkuValueFromString(&m_tablet, "1");
    alpha.SetSkuValueFromString(&m_default, "0.25");
    // The caller owns the returned entry. The current SKU is m_phone, which falls back to the
    // default's 0.25; the tablet's value is stored first but must not be taken.
    std::unique_ptr<UIPropertyMapEntryGeneric> entry(QuoinUI::UIPropertyMapEntryGenerator::CreateFromLoadedData(alpha));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->EqualsString("0.25"));
    EXPECT_TRUE(entry->IsUnchanged());

    LoadedProperty<float> tabletOnly(LoadedPropertyGeneric::Name("alpha"));
    tabletOnly.SetSkuValueFromString(&m_tablet, "1");
    // Neither m_phone nor the default SKU has a value here, so there is nothing to make an entry
    // from.
    EXPECT_EQ(QuoinUI::UIPropertyMapEntryGenerator::CreateFromLoadedData(tabletOnly), nullptr);
    // A failed set reports false and leaves the old value standing.
    EXPECT_FALSE(entry->SetFromLoadedProperty(tabletOnly));
    EXPECT_TRUE(entry->EqualsString("0.25"));

    UIPropertyMap map;
    EXPECT_EQ(map.SetOrCreateProperty(tabletOnly), nullptr);
    UIPropertyMapEntryGeneric* created = map.SetOrCreateProperty(alpha);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsExplicit());
    m_current = &m_tablet;
    // The existing entry is updated in place, so pointers to it stay good. With m_tablet now
    // current, the same property yields 1 instead of 0.25.
    EXPECT_EQ(map.SetOrCreateProperty(alpha), created);
    EXPECT_TRUE(created->EqualsString("1"));
}

TEST_F(SkuFixture, LoadedPropertyMapsOwnAndCloneTheirProperties)
{
    QuoinUI::LoadedPropertyMap map;
    LoadedProperty<int>* first = new LoadedProperty<int>(LoadedPropertyGeneric::Name("Size"));
    first->SetSkuValueFromString(&m_default, "1");
    // The map takes over this heap object, so the test does not delete it. The overload used below
    // takes a reference and leaves the caller's object alone.
    map.SetProperty(first);
    LoadedProperty<int> replacement(LoadedPropertyGeneric::Name("Size"));
    replacement.SetSkuValueFromString(&m_default, "2");
    // The same name replaces the earlier property, so `first` should not be used from here on.
    map.SetProperty(replacement);
    ASSERT_EQ(map.GetCount(), 1u);
    EXPECT_STREQ(map.GetProperty(AsciiString("size"))->GetValueAsString()._GetPtr(), "2");

    QuoinUI::LoadedPropertyMap copy(map);
    QuoinUI::LoadedPropertyMap const& same = copy;
    // Assigns the map to itself through a reference. Assignment must not delete the properties
    // before cloning them, or the copy would lose its contents.
    copy = same;
    ASSERT_NE(copy.GetProperty(AsciiString("Size")), nullptr);
    // Different pointers show that each map has its own clone, which is why erasing from the copy
    // leaves the original's count at one.
    EXPECT_NE(copy.GetProperty(AsciiString("Size")), map.GetProperty(AsciiString("Size")));
    copy.EraseProperty(AsciiString("SIZE"));
    EXPECT_EQ(copy.GetCount(), 0u);
    EXPECT_EQ(map.GetCount(), 1u);
}

} // namespace LoadedPropertyTestLocal
