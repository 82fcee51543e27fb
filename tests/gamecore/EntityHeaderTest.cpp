/*
 * Checks the editor state kept for an entity: its UID, its flags and its row colours. New headers
 * draw UIDs from a running counter, while a small reserved range is set through
 * SetBuiltInEditorUID. Cloning copies the display state, but the clone keeps its own UID and
 * remembers the source's. Default wrappers share one placeholder header, which cloning must leave
 * untouched.
 */
#include "gamecore/EntityHeader.h"
#include "gamecore/EntityHeaderWrapper.h"

#include <gtest/gtest.h>

namespace EntityHeaderTestLocal
{
using namespace Vantle;
using namespace Vantle::GameCore;

TEST(EntityHeaderTest, NewHeadersTakeConsecutiveUIDsFromNineOn)
{
    EntityHeader first;
    EntityHeader second;
    EntityHeader third;
    // Just a lower bound, because headers made earlier in the same process may have advanced the
    // counter. The next two checks are relative to the first for the same reason.
    EXPECT_GE(first.GetEditorUID(), 9u);
    EXPECT_EQ(second.GetEditorUID(), first.GetEditorUID() + 1);
    EXPECT_EQ(third.GetEditorUID(), first.GetEditorUID() + 2);
}

TEST(EntityHeaderTest, NewHeaderDefaults)
{
    EntityHeader header;
    EXPECT_TRUE(header.IsDirty());
    EXPECT_TRUE(header.IsEditorVisible());
    EXPECT_FALSE(header.IsUnsaved());
    EXPECT_FALSE(header.IsExpanded());
    EXPECT_FALSE(header.IsSelected());
    EXPECT_FALSE(header.IsChildSelected());
    EXPECT_EQ(header.GetQuickButtons(), Editor::QuickButtons::QUICKBUTTONS_NONE);
    EXPECT_EQ(header.GetEditorRowColour().GetARGB(), 0xFF535353u);
    EXPECT_EQ(header.GetEditorSelectedRowColour().GetARGB(), 0xFFCC872Cu);
}

TEST(EntityHeaderTest, BuiltInUIDsAreOneToEightOnly)
{
    struct Case
    {
        u64 m_given;
        bool m_taken;
    };
    // Both ends of the accepted range with their outside neighbours, plus the largest 64-bit
    // value. A refused value leaves the UID as it was.
    Case const cases[] = {{0, false}, {1, true}, {8, true}, {9, false}, {~0ull, false}};
    for (Case const& entry : cases)
    {
        EntityHeader header;
        u64 before = header.GetEditorUID();
        header.SetBuiltInEditorUID(entry.m_given);
        EXPECT_EQ(header.GetEditorUID(), entry.m_taken ? entry.m_given : before) << entry.m_given;
    }
}

TEST(EntityHeaderTest, CloneFromCopiesStateButNotSelectionOrUID)
{
    EntityHeader source;
    source.SetDirty(false);
    source.SetEditorVisible(false);
    source.SetUnsaved(true);
    source.SetExpanded(true);
    source.SetQuickButtons(Editor::QuickButtons::QUICKBUTTONS_ENABLED);
    source.SetEditorRowColour(Colour(0xFF102030u));
    source.SetEditorSelectedRowColour(Colour(0xFF405060u));
    source.SetSelected(true);
    source.SetChildSelected(true);

    EntityHeader clone;
    // A new header starts dirty, so the flag is cleared here. The source is not dirty either,
    // which means the check below proves that CloneFrom sets the flag itself.
    clone.SetDirty(false);
    u64 ownUID = clone.GetEditorUID();
    clone.CloneFrom(source);
    EXPECT_TRUE(clone.IsDirty());
    EXPECT_FALSE(clone.IsSelected());
    EXPECT_FALSE(clone.IsChildSelected());
    EXPECT_FALSE(clone.IsEditorVisible());
    EXPECT_TRUE(clone.IsUnsaved());
    EXPECT_TRUE(clone.IsExpanded());
    EXPECT_EQ(clone.GetQuickButtons(), Editor::QuickButtons::QUICKBUTTONS_ENABLED);
    EXPECT_EQ(clone.GetEditorRowColour().GetARGB(), 0xFF102030u);
    EXPECT_EQ(clone.GetEditorSelectedRowColour().GetARGB(), 0xFF405060u);
    EXPECT_EQ(clone.GetEditorUID(), ownUID);
    EXPECT_EQ(clone.GetClonedFromUID(), source.GetEditorUID());
}

TEST(EntityHeaderTest, EveryWrapperSharesThePlaceholderAndNeverClonesIntoIt)
{
    EntityHeaderWrapper first;
    EntityHeaderWrapper second;
    EXPECT_EQ(&first.Get(), EntityHeader::Create());
    EXPECT_EQ(&first.Get(), &second.Get());
    EntityHeader& shared = first.Get();
    // The placeholder outlives this test, so its selection is saved here and put back at the end.
    bool wasSelected = shared.IsSelected();
    shared.SetSelected(true);
    shared.SetDirty(false);
    second.CloneFrom(first);
    // A clone into the placeholder would clear the selection and set dirty.
    EXPECT_TRUE(shared.IsSelected());
    EXPECT_FALSE(shared.IsDirty());
    shared.SetSelected(wasSelected);
}

} // namespace EntityHeaderTestLocal
