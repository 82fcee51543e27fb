/*
 * Runs two maps keyed by interned ids through the same steps: one treats spellings that differ
 * only in case as one key, the other keeps them apart.
 */
#include "definitions/UIIDStringValueMap.h"
#include "definitions/UIIDStringValueMapCaseInsensitive.h"

#include <gtest/gtest.h>

namespace UIIDStringValueMapTestLocal
{
using namespace Vantle::QuoinUI;

TEST(UIIDStringValueMapTest, CaseInsensitiveMapFindsAnySpellingAndKeepsInsertionOrder)
{
    UIIDStringValueMapCaseInsensitive<int> map;
    map[UIIDStringValueMapCaseInsensitive<int>::Key("Phone")] = 1;
    map[UIIDStringValueMapCaseInsensitive<int>::Key("tablet")] = 2;
    EXPECT_EQ(map[UIIDStringValueMapCaseInsensitive<int>::Key("PHONE")], 1);
    EXPECT_EQ(map.GetCount(), 2u);
    EXPECT_EQ(map[UIIDStringValueMapCaseInsensitive<int>::Key("desk")], 0) << "a missing key is appended with a default";
    EXPECT_EQ(map.GetCount(), 3u);
    // The first entry is still the first key added, in its first spelling: looking up "PHONE"
    // neither moved nor respelled it.
    EXPECT_STREQ(map.Begin()->first.GetValue()._GetPtr(), "Phone");
}

TEST(UIIDStringValueMapTest, CaseSensitiveMapTellsSpellingsApart)
{
    UIIDStringValueMap<int> map;
    map[UIIDStringValueMap<int>::Key("OnClick")] = 1;
    // Find is used because indexing would add the missing key.
    EXPECT_EQ(map.Find(UIIDStringValueMap<int>::Key("onclick")), map.End());
    EXPECT_NE(map.Find(UIIDStringValueMap<int>::Key("OnClick")), map.End());
}

} // namespace UIIDStringValueMapTestLocal
