/*
 * Checks the name and the root id of scene root types from one table, including numbers just
 * outside the named range.
 */
#include "gamecore/SceneRootType.h"

#include <gtest/gtest.h>

namespace SceneRootTypeTestLocal
{
using namespace Vantle::GameCore;

TEST(SceneRootTypeTest, NamesAndRootIds)
{
    struct Case
    {
        int m_value;
        char const* m_name;
    };
    // The named values run from 0 to 7; -2, -1 and 8 fall back to "Unknown". Value 3 gives "Layer"
    // and so "$ROOT_Layer$".
    Case const cases[] = {
        {-2, "Unknown"},      {-1, "Unknown"}, {0, "Screen"},         {1, "TasksLive"},
        {2, "TasksEditable"}, {3, "Layer"},    {4, "Prefab"},         {5, "Entity"},
        {6, "AssetMetaData"}, {7, "BundleManager"}, {8, "Unknown"},
    };
    for (Case const& entry : cases)
    {
        SceneRootType::Type type = static_cast<SceneRootType::Type>(entry.m_value);
        EXPECT_EQ(SceneRootType::ToString(type), entry.m_name) << entry.m_value;
        EXPECT_EQ(SceneRootType::ToRootNodeIdString(type), std::string("$ROOT_") + entry.m_name + "$") << entry.m_value;
    }
}

} // namespace SceneRootTypeTestLocal
