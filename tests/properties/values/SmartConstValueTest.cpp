/*
 * Checks a read-only handle on a tree of values. A handle on nothing answers with the caller's
 * fallback and gives another null handle when indexed, so lookups can be chained without a check
 * at each step; a handle on a node keeps that node alive.
 */
#include "properties/values/MemoryValue.h"
#include "properties/values/SmartConstValue.h"

#include <gtest/gtest.h>

namespace SmartConstValueTestLocal
{

TEST(SmartConstValueTest, NullHandleAnswersDefaultsAtAnyDepth)
{
    Vantle::SmartConstValue const value;
    char const* const fallback = "fallback";
    EXPECT_TRUE(value.IsNull());
    EXPECT_FALSE(value.IsArray());
    // Compares pointers, not text: the very fallback passed in must come back.
    EXPECT_EQ(fallback, value.AsString(fallback));
    EXPECT_TRUE(value.AsBool(true));
    EXPECT_FALSE(value.AsBool(false));
    EXPECT_EQ(0, value.GetMemberCount());
    Vantle::SmartConstValue const deep = value["a"][3]["b"];
    EXPECT_TRUE(deep.IsNull());
    EXPECT_EQ(fallback, deep.AsString(fallback));
}

TEST(SmartConstValueTest, HandlesShareAndKeepTheNodeAlive)
{
    // Outlives the block below, after which it is the only handle left on the tree.
    Vantle::SmartConstValue copy;
    {
        Vantle::SmartPtr<Vantle::MemoryValue> object = Vantle::MemoryValue::NewObject();
        object->SetMember("name", new Vantle::MemoryValue("tank"));
        object->SetMember("flag", new Vantle::MemoryValue(true));
        Vantle::SmartPtr<Vantle::MemoryValue> list = Vantle::MemoryValue::NewArray();
        list->Append(new Vantle::MemoryValue("first"));
        object->SetMember("list", list.Get());
        Vantle::SmartConstValue const original(object.Get());
        copy = original;
    }
    EXPECT_FALSE(copy.IsNull());
    EXPECT_STREQ("tank", copy["name"].AsString(""));
    EXPECT_TRUE(copy["flag"].AsBool(false));
    // A bool is not turned into text: asking for the wrong type gives the fallback.
    EXPECT_STREQ("x", copy["flag"].AsString("x"));
    EXPECT_TRUE(copy["list"].IsArray());
    EXPECT_EQ(1, copy["list"].GetMemberCount());
    EXPECT_STREQ("first", copy["list"][0].AsString(""));
    // The list holds one entry, so index 1 is just past its end and gives a null handle.
    EXPECT_TRUE(copy["list"][1].IsNull());
    EXPECT_TRUE(copy["missing"].IsNull());
    EXPECT_EQ(3, copy.GetMemberCount());
}

} // namespace SmartConstValueTestLocal
