/*
 * Checks how property annotations fill an editor header. The ten-argument constructor applies its
 * annotations from left to right, and a slot that none of them sets keeps its default. Drop-down
 * lists are tested through Apply on a header that already exists. The wrapper test shows that a
 * wrapped header is dropped in favour of one shared placeholder.
 */
#include "gamecore/annotations/PropertyAnnotations.h"
#include "gamecore/annotations/UIPropertyEditorHeader.h"

#include <gtest/gtest.h>

namespace UIPropertyEditorHeaderTestLocal
{
using namespace Vantle;
using namespace Vantle::GameCore::PropertyAnnotations;
// The plain base annotation changes nothing, so it fills the constructor positions a test has no
// use for.
typedef Abstract::AbstractAnnotation None;

TEST(UIPropertyEditorHeaderTest, PlainAnnotationsLeaveEveryDefault)
{
    None n;
    UIPropertyEditorHeader header(n, n, n, n, n, n, n, n, n, n);
    EXPECT_STREQ(header.m_category.GetValue()._GetPtr(), "Miscellaneous");
    EXPECT_TRUE(header.m_friendlyName.IsEmpty());
    EXPECT_TRUE(header.m_description.IsEmpty());
    EXPECT_EQ(header.m_backgroundColour.GetARGB(), 0xFFFFFFFFu);
    EXPECT_TRUE(header.m_editorParam.IsEmpty());
    EXPECT_TRUE(header.m_sortPriority.IsEmpty());
    EXPECT_TRUE(header.m_dropDowns.empty());
    EXPECT_TRUE(header.m_secondList.empty());
    EXPECT_TRUE(header.m_dropDownSource.IsEmpty());
    EXPECT_EQ(header.m_min, 0.0f);
    EXPECT_EQ(header.m_max, 0.0f);
    EXPECT_EQ(header.m_increment, 0.0f);
    EXPECT_TRUE(header.m_editable);
}

TEST(UIPropertyEditorHeaderTest, LaterAnnotationOfTheSameSlotWins)
{
    None n;
    // The third argument is applied after the first and overwrites it, so "B" remains.
    UIPropertyEditorHeader header(Category("A"), n, Category("B"), n, n, n, n, n, n, n);
    EXPECT_STREQ(header.m_category.GetValue()._GetPtr(), "B");
}

TEST(UIPropertyEditorHeaderTest, EachAnnotationFillsItsOwnSlot)
{
    // An annotation's type picks the slot, not its position. No Category is among the ten, so the
    // category keeps its default.
    UIPropertyEditorHeader header(FriendlyName("Friendly"), Description("Says what"), EditorParam("param"),
                                  SortPriority("3"), DropDownSource("source"), BackgroundColour(Colour(0xFF008080u)),
                                  Min(-1.5f), Max(2.5f), Increment(0.25f), Editable(false));
    EXPECT_STREQ(header.m_category.GetValue()._GetPtr(), "Miscellaneous");
    EXPECT_STREQ(header.m_friendlyName.GetValue()._GetPtr(), "Friendly");
    EXPECT_STREQ(header.m_description.GetValue()._GetPtr(), "Says what");
    EXPECT_STREQ(header.m_editorParam.GetValue()._GetPtr(), "param");
    EXPECT_STREQ(header.m_sortPriority.GetValue()._GetPtr(), "3");
    EXPECT_STREQ(header.m_dropDownSource.GetValue()._GetPtr(), "source");
    EXPECT_EQ(header.m_backgroundColour.GetARGB(), 0xFF008080u);
    // The values -1.5, 2.5 and 0.25 are exact in binary, which is why these floats can be compared
    // for equality.
    EXPECT_EQ(header.m_min, -1.5f);
    EXPECT_EQ(header.m_max, 2.5f);
    EXPECT_EQ(header.m_increment, 0.25f);
    EXPECT_FALSE(header.m_editable);
}

TEST(UIPropertyEditorHeaderTest, TextAnnotationsShareTheInternedEntry)
{
    None n;
    Category category("Shared");
    UIPropertyEditorHeader first(category, n, n, n, n, n, n, n, n, n);
    UIPropertyEditorHeader second(Category("Shared"), n, n, n, n, n, n, n, n, n);
    // Equal text would not be enough here: two separately built annotations must lead to the same
    // interned object.
    EXPECT_TRUE(first.m_category.ReferenceEquals(second.m_category));
}

TEST(UIPropertyEditorHeaderTest, DropDownsReplaceTheHeadersList)
{
    UIPropertyEditorHeader header;
    header.m_dropDowns.push_back(DropDowns::Entry("old"));
    // Apply replaces the list; if it appended, "old" would still be there and the size would be 3.
    DropDowns(DropDowns::Entry("x"), DropDowns::Entry("y")).Apply(header);
    ASSERT_EQ(header.m_dropDowns.size(), 2u);
    EXPECT_STREQ(header.m_dropDowns[0].GetValue()._GetPtr(), "x");
    EXPECT_STREQ(header.m_dropDowns[1].GetValue()._GetPtr(), "y");
}

TEST(UIPropertyEditorHeaderTest, DropDownsFromAListTakeItAndLeaveTheSourceEmpty)
{
    std::vector<DropDowns::Entry> entries = {DropDowns::Entry("a"), DropDowns::Entry("b"), DropDowns::Entry("c")};
    // The constructor empties the vector it is given, so a caller that needs the entries
    // afterwards must pass a copy.
    DropDowns dropDowns(entries);
    EXPECT_TRUE(entries.empty());
    UIPropertyEditorHeader header;
    dropDowns.Apply(header);
    ASSERT_EQ(header.m_dropDowns.size(), 3u);
    EXPECT_STREQ(header.m_dropDowns[2].GetValue()._GetPtr(), "c");
}

TEST(UIPropertyEditorHeaderTest, WrapperAlwaysRefersToThePlaceholder)
{
    None n;
    UIPropertyEditorHeader annotated(Description("Mine"), n, n, n, n, n, n, n, n, n);
    UIPropertyEditorHeaderWrapper wrapper(annotated);
    // Addresses are compared: the wrapper ignores the header passed to it, and "Mine" cannot be
    // read back through Get.
    EXPECT_EQ(&wrapper.Get(), &UIPropertyEditorHeaderWrapperUtil::GetPlaceholderHeaderInstance());
    EXPECT_EQ(&wrapper.Get(), &UIPropertyEditorHeader::Create());
    EXPECT_STREQ(wrapper.Get().m_description.GetValue()._GetPtr(),
                 "Placeholder Header Instance. Used in non-editor builds.");
    EXPECT_STREQ(wrapper.Get().m_category.GetValue()._GetPtr(), "Miscellaneous");
}

} // namespace UIPropertyEditorHeaderTestLocal
