/*
 * Checks single typed entries: when they report a change, how aliases pass values along, and how
 * animation, backups, flags and text forms behave. The fixture ties a map to a recording owner, so
 * a write to an entry made through Create travels from entry to map to owner and can be counted
 * there. Several tests clear the record after set-up to count just their own writes. Entries built
 * without the map stand alone and can be destroyed in mid-test.
 */
#include "definitions/properties/UIPropertyMap.h"
#include "definitions/properties/UIPropertyMapEntry.h"

#include "PropertyTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace UIPropertyMapEntryTestLocal
{
using namespace Vantle;
using PropertyTestSupport::AdvanceFrame;
using PropertyTestSupport::RecordingOwner;

/// A map with a recording owner and typed entries created in it.
class EntryFixture : public ::testing::Test
{
protected:
    EntryFixture() { m_map.Init(&m_owner, nullptr); }

    // The returned entry belongs to m_map, so tests must not delete it. T has to be the exact
    // property type, as it selects the kind of entry created.
    template <typename T>
    UIPropertyMapEntry<T>* Create(char const* name, T const& value)
    {
        UIPropertyMapEntry<T>* entry = nullptr;
        EXPECT_TRUE(m_map.SetOrCreateProperty(UIPropertyMap::Name(name), value, entry));
        return entry;
    }

    // Declared before the map so that it is destroyed after it; the map holds a pointer to this
    // owner for its whole life.
    RecordingOwner m_owner;
    UIPropertyMap m_map;
    /// A second component to name as alias source.
    GameCore::GameCoreEntity* const m_sourceComponent = reinterpret_cast<GameCore::GameCoreEntity*>(&m_owner);
};

TEST_F(EntryFixture, SettingTheSameValueFiresNothingAndANewValueFiresOnce)
{
    UIPropertyMapEntry<float>* alpha = Create<float>("alpha", 1.0f);
    m_owner.m_changes.clear();
    alpha->SetValue(1.0f);
    EXPECT_EQ(m_owner.CountFor(alpha), 0);
    alpha->SetValue(0.5f);
    EXPECT_EQ(m_owner.CountFor(alpha), 1);
    EXPECT_EQ(alpha->GetValue(), 0.5f);
}

TEST_F(EntryFixture, AWriteAnywhereInAnAliasChainLandsAtTheRootAndFiresEachEntryOnce)
{
    UIPropertyMapEntry<int>* a = Create<int>("a", 1);
    UIPropertyMapEntry<int>* b = Create<int>("b", 2);
    UIPropertyMapEntry<int>* c = Create<int>("c", 3);
    b->LinkAlias(m_sourceComponent, a, UIPropertyMapEntry<int>::LINKMODE_FROM_SOURCE);
    c->LinkAlias(m_sourceComponent, b, UIPropertyMapEntry<int>::LINKMODE_FROM_SOURCE);
    EXPECT_EQ(c->GetValue(), 1);
    m_owner.m_changes.clear();

    // c mirrors b, which mirrors a. The write goes up to a, and the new value then comes back down
    // the chain. The total of 3 shows that no entry reports twice, neither on the way up nor on
    // the way down.
    c->SetValue(9);
    EXPECT_EQ(a->GetValue(), 9);
    EXPECT_EQ(b->GetValue(), 9);
    EXPECT_EQ(c->GetValue(), 9);
    EXPECT_EQ(m_owner.CountFor(a), 1);
    EXPECT_EQ(m_owner.CountFor(b), 1);
    EXPECT_EQ(m_owner.CountFor(c), 1);
    EXPECT_EQ(m_owner.m_changes.size(), 3u);

    // A mirror restores to the backup of its chain's root.
    c->RestoreBackup();
    // The value 1 is the backup a took when it was created. The 3 that c was created with plays no
    // part.
    EXPECT_EQ(a->GetValue(), 1);
    EXPECT_EQ(c->GetValue(), 1);
}

TEST_F(EntryFixture, LinkModesChooseTheDirectionOfTheFirstCopy)
{
    struct Case
    {
        int m_mode;
        bool m_selfChanged;
        bool m_sourceChanged;
        int m_expected;
    };
    // Self holds 10, source 20; "changed" makes the entry differ from its backup.
    const Case cases[] = {
        {0, false, false, 10}, {1, false, false, 20}, {2, true, false, 11}, {2, true, true, 21},
        {3, false, true, 21},  {3, true, true, 11},   {7, false, false, 20},
    };
    for (Case const& entry : cases)
    {
        // A fresh map for each case keeps links and changed values from leaking into the next one.
        UIPropertyMap map;
        UIPropertyMapEntry<int>* self = nullptr;
        UIPropertyMapEntry<int>* source = nullptr;
        map.SetOrCreateProperty(UIPropertyMap::Name("self"), 10, self);
        map.SetOrCreateProperty(UIPropertyMap::Name("source"), 20, source);
        if (entry.m_selfChanged)
        {
            self->SetValue(11);
        }
        if (entry.m_sourceChanged)
        {
            source->SetValue(21);
        }
        // Mode 0 pushes self's 10 to the source and mode 1 pulls the source's 20. Mode 2 pushes if
        // only self changed (11), but the source wins if both did (21). Mode 3 is the reverse: a
        // change in the source alone gives 21, and with both changed self wins with 11. Mode 7
        // acts like mode 1 here.
        self->LinkAlias(m_sourceComponent, source, entry.m_mode);
        EXPECT_EQ(source->GetValue(), entry.m_expected) << "mode " << entry.m_mode;
        EXPECT_EQ(self->GetValue(), entry.m_expected) << "mode " << entry.m_mode;
    }
}

TEST_F(EntryFixture, ALinkThatWouldCloseALoopIsRefused)
{
    UIPropertyMapEntry<int>* a = Create<int>("a", 1);
    UIPropertyMapEntry<int>* b = Create<int>("b", 2);
    b->LinkAlias(m_sourceComponent, a, UIPropertyMapEntry<int>::LINKMODE_FROM_SOURCE);
    // b already mirrors a, so this link would make a its own root, as would the self link below.
    // Both are refused without a report, and the link from b to a still works, as the write of 5
    // shows.
    a->LinkAlias(m_sourceComponent, b, UIPropertyMapEntry<int>::LINKMODE_FROM_SOURCE);
    a->LinkAlias(m_sourceComponent, a, UIPropertyMapEntry<int>::LINKMODE_FROM_SOURCE);
    EXPECT_EQ(a->GetAliasSource(), nullptr);
    b->SetValue(5);
    EXPECT_EQ(a->GetValue(), 5);
}

TEST_F(EntryFixture, DetachingAndDestroyingLeaveNoDanglingLinks)
{
    UIPropertyMapEntry<int>* a = Create<int>("a", 1);
    std::unique_ptr<UIPropertyMapEntry<int>> b(new UIPropertyMapEntry<int>());
    std::unique_ptr<UIPropertyMapEntry<int>> c(new UIPropertyMapEntry<int>());
    b->LinkAlias(m_sourceComponent, a, UIPropertyMapEntry<int>::LINKMODE_FROM_SOURCE);
    c->LinkAlias(m_sourceComponent, b.get(), UIPropertyMapEntry<int>::LINKMODE_FROM_SOURCE);
    // Destroys the middle of the chain. b has to leave a's list of dependents and also clear the
    // source pointer in c, or either neighbour would be left pointing at freed memory.
    b.reset();
    EXPECT_EQ(a->GetAliasDependentCount(), 0u);
    EXPECT_FALSE(a->HasExtension()) << "an extension holding nothing is freed";
    EXPECT_EQ(c->GetAliasSource(), nullptr);
    EXPECT_EQ(c->GetValue(), 1) << "a detached mirror keeps the last value it took";

    UIPropertyMapEntry<int>* d = Create<int>("d", 4);
    std::unique_ptr<UIPropertyMapEntry<int>> external(new UIPropertyMapEntry<int>());
    external->SetValue(8);
    // Binding takes the source's value at once, so d goes from 4 to 8. Like an alias, the binding
    // must be cleared when the source is destroyed.
    EXPECT_TRUE(d->BindToSource(external.get()));
    EXPECT_EQ(d->GetValue(), 8);
    external.reset();
    EXPECT_FALSE(d->RefreshFromSource()) << "the source is gone, so there is nothing to refresh from";
}

TEST_F(EntryFixture, AnimatedValuesOverrideReadsForTwoFramesOnly)
{
    UIPropertyMapEntry<float>* x = Create<float>("x", 1.0f);
    AdvanceFrame();
    m_owner.m_changes.clear();
    x->SetAnimatedValue(5.0f);
    EXPECT_EQ(m_owner.CountFor(x), 1);
    EXPECT_EQ(x->GetCachedValue(), 5.0f);
    EXPECT_EQ(x->GetValue(), 1.0f) << "the stored value is untouched";
    EXPECT_TRUE(x->HasModifiedValue());

    // While the animation is current a write lands even when it equals the animated value.
    m_owner.m_changes.clear();
    x->SetValue(5.0f);
    EXPECT_EQ(m_owner.CountFor(x), 1);
    // Puts the stored value back to 1, so the reads below can tell it from the animated 5.
    x->SetValue(1.0f);

    // The animated value set in frame N still shows in frame N+1 and has lapsed by N+2, where the
    // cached read returns to the stored 1.
    AdvanceFrame();
    EXPECT_EQ(x->GetCachedValue(), 5.0f);
    AdvanceFrame();
    EXPECT_EQ(x->GetCachedValue(), 1.0f);
    EXPECT_FALSE(x->HasModifiedValue());
}

TEST_F(EntryFixture, BackupAndRestoreFollowTheChainRoot)
{
    UIPropertyMapEntry<AsciiString>* label = Create<AsciiString>("label", AsciiString("start"));
    EXPECT_TRUE(label->IsUnchanged());
    label->SetValue(AsciiString("moved"));
    EXPECT_FALSE(label->IsUnchanged());
    label->RestoreBackup();
    EXPECT_STREQ(label->GetValue()._GetPtr(), "start");
    EXPECT_TRUE(label->IsUnchanged());
    label->SetExplicit(true);
    // The value equals its backup again at this point, so only the explicit flag makes the
    // difference.
    EXPECT_FALSE(label->IsUnchanged()) << "an explicit entry is never unchanged";
}

TEST_F(EntryFixture, TypeMismatchesChangeNothing)
{
    UIPropertyMapEntry<float>* size = Create<float>("size", 2.0f);
    UIPropertyMapEntry<int>* count = Create<int>("count", 3);
    EXPECT_FALSE(size->CopyValueFrom(*count));
    EXPECT_FALSE(size->CopyFrom(*count));
    EXPECT_FALSE(size->Equals(*count));
    EXPECT_FALSE(size->BindToSource(count));
    EXPECT_EQ(size->GetValue(), 2.0f);
}

TEST_F(EntryFixture, CloneCarriesValueAndBackupButNoParentOrFlags)
{
    UIPropertyMapEntry<Colour>* tint = Create<Colour>("tint", Colour::Red);
    tint->SetValue(Colour::Blue);
    tint->SetExplicit(true);
    tint->SetAffectsLayout(true);
    // Clone returns a new entry that the caller must free. It has the same type as tint, which is
    // what makes the static_cast below valid.
    std::unique_ptr<UIPropertyMapEntryGeneric> clone(tint->Clone());
    UIPropertyMapEntry<Colour>* typed = static_cast<UIPropertyMapEntry<Colour>*>(clone.get());
    EXPECT_EQ(typed->GetValue(), Colour::Blue);
    EXPECT_EQ(typed->GetBackupValue(), Colour::Red);
    EXPECT_EQ(typed->GetParent(), nullptr);
    EXPECT_EQ(typed->GetHeader().GetFlags(), 0u);
    EXPECT_TRUE(typed->GetName().ReferenceEquals(tint->GetName()));
}

TEST_F(EntryFixture, HeaderBitsChangeOneAtATime)
{
    UIPropertyMapEntry<bool>* flag = Create<bool>("flag", false);
    // Counting from 0 at the right, bit 1 is the layout flag and bit 3 the transform flag. Setting
    // explicit and parent layout adds bits 0 and 2, and clearing layout removes bit 1, so 1010
    // becomes 1101. The record is not cleared after Create, so the final check covers creation
    // too.
    flag->SetHeader(UIPropertyMapEntryHeader(0b1010));
    EXPECT_FALSE(flag->IsExplicit());
    EXPECT_TRUE(flag->AffectsLayout());
    EXPECT_FALSE(flag->AffectsParentLayout());
    EXPECT_TRUE(flag->AffectsTransform());
    flag->SetExplicit(true);
    flag->SetAffectsParentLayout(true);
    flag->SetAffectsLayout(false);
    EXPECT_EQ(flag->GetHeader().GetFlags(), 0b1101u);
    EXPECT_TRUE(m_owner.m_changes.empty()) << "header changes are not value changes";
}

TEST_F(EntryFixture, AnEntryWithoutAMapReportsNothing)
{
    UIPropertyMapEntry<int> loose;
    loose.SetValue(4);
    loose.FireValueChangedEvent();
    EXPECT_TRUE(m_owner.m_changes.empty());
}

TEST_F(EntryFixture, TextFormsReadAndWriteTheValue)
{
    UIPropertyMapEntry<_Vector2<float>>* offset = Create<_Vector2<float>>("offset", _Vector2<float>(1.5f, 2.0f));
    EXPECT_STREQ(offset->GetValueAsString()._GetPtr(), "1.5,2");
    EXPECT_TRUE(offset->EqualsString("1.5,2"));
    // A missing second component becomes 0 and does not keep the earlier 2.
    offset->SetValueFromString("7");
    EXPECT_EQ(offset->GetValue(), _Vector2<float>(7.0f, 0.0f));
}

} // namespace UIPropertyMapEntryTestLocal
