/*
 * Pins down who deletes the table behind a reference: the flag passed with the pointer decides
 * whether Destroy deletes the table or merely lets go of it. Either way the pointer then reads
 * back as null while the flag keeps its value. A reference built without arguments starts out as
 * null and false, and destroying it is allowed.
 */
#include "ui/UIStringTableReference.h"

#include "text/StringTable.h"

#include <gtest/gtest.h>

namespace
{

using Vantle::StringTable;
using Vantle::QuoinUI::UIStringTableReference;

TEST(UIStringTableReferenceTest, DestroyForgetsABorrowedTableAndLeavesItAlive)
{
    StringTable table;
    UIStringTableReference reference(&table, false);
    EXPECT_EQ(&table, static_cast<StringTable*>(reference));
    reference.Destroy();
    EXPECT_EQ(nullptr, static_cast<StringTable*>(reference));
    EXPECT_FALSE(reference.IsOwned());
    // Still usable: the reference did not delete what it did not own.
    EXPECT_EQ(nullptr, table.GetInfo("missing"));
}

TEST(UIStringTableReferenceTest, DestroyDeletesAnOwnedTableAndKeepsTheFlag)
{
    UIStringTableReference reference(new StringTable(), true);
    // Reading through a const alias needs a conversion that works on a const reference, which the
    // first test does not exercise.
    UIStringTableReference const& readOnly = reference;
    EXPECT_NE(nullptr, static_cast<StringTable const*>(readOnly));
    reference.Destroy();
    EXPECT_EQ(nullptr, static_cast<StringTable const*>(readOnly));
    EXPECT_TRUE(reference.IsOwned());
    // A second Destroy finds nothing left to delete.
    reference.Destroy();
}

TEST(UIStringTableReferenceTest, DefaultReferenceHoldsNothing)
{
    UIStringTableReference reference;
    EXPECT_EQ(nullptr, static_cast<StringTable*>(reference));
    EXPECT_FALSE(reference.IsOwned());
    reference.Destroy();
}

} // namespace
