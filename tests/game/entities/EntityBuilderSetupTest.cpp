/*
 * Checks the table through which static Entry objects announce entity builders before main runs.
 * Two entries join it in the reverse of their set-up order; the test reads the sorted rows, has
 * SetUpBuilders make a builder for each and compares the manager's list with the rows, index by
 * index.
 */
#include "core/base/ConsoleLog.h"
#include "EntityTestSupport.h"

#include "game/entities/EntityBuilderSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
namespace EntityBuilderSetupTestLocal
{
using namespace EntityTestSupport;

class LateBuilder : public TestBuilder
{
public:
    LateBuilder() : TestBuilder("Late", 2) {}
};

class EarlyBuilder : public TestBuilder
{
public:
    EarlyBuilder() : TestBuilder("Early", 3, 1) {}
};

// Joined in the opposite order to their set-up order, as static objects of other sources may be.
EntityBuilderSetup::Entry const s_late(BUILDER_ORDER_DRONE, "Late", &MakeEntityBuilder<LateBuilder>);
EntityBuilderSetup::Entry const s_early(BUILDER_ORDER_ANIMATED_SPRITE, "Early", &MakeEntityBuilder<EarlyBuilder>);

using EntityBuilderSetupTest = EntityFixture;

TEST_F(EntityBuilderSetupTest, TableSetsBuildersUpInOrder)
{
    // The table also holds the rows of the game's own builders linked into this binary.
    std::vector<EntityBuilderSetup::Row> const rows = EntityBuilderSetup::GetRows();
    // Rows of equal order pass too, since only a smaller order after a larger one counts as
    // unsorted.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](EntityBuilderSetup::Row const& a, EntityBuilderSetup::Row const& b) { return a.m_order < b.m_order; }));
    // Gives the number of rows when the type is absent, which is why both positions are first
    // checked to be below the size.
    auto indexOf = [&rows](char const* type) {
        return std::find_if(rows.begin(), rows.end(), [type](EntityBuilderSetup::Row const& row) {
                   return std::string(row.m_typeName) == type;
               }) - rows.begin();
    };
    ASSERT_LT(indexOf("Early"), static_cast<long>(rows.size()));
    ASSERT_LT(indexOf("Late"), static_cast<long>(rows.size()));
    EXPECT_LT(indexOf("Early"), indexOf("Late"));

    Vantle::ConsoleLog::SetDebugLogShown(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(static_cast<int>(rows.size()), EntityBuilderSetup::SetUpBuilders(m_manager));
    const std::string printed = testing::internal::GetCapturedStderr();
    Vantle::ConsoleLog::SetDebugLogShown(false);
    // The printed line is the same for every builder, so this text checks how many were made and
    // not which.
    std::string expected;
    for (size_t row = 0; row < rows.size(); ++row)
    {
        expected += std::string(Vantle::ConsoleLog::GetProgramName()) + ": Created builder T\n";
    }
    EXPECT_EQ(expected, printed);
    ASSERT_EQ(static_cast<int>(rows.size()), m_manager.GetBuilderCount());
    for (size_t row = 0; row < rows.size(); ++row)
    {
        EXPECT_STREQ(rows[row].m_typeName, m_manager.GetBuilderAtIndex(static_cast<int>(row))->GetType()._GetPtr());
        EXPECT_EQ(&m_manager, m_manager.GetBuilderAtIndex(static_cast<int>(row))->GetManager());
    }
    // A capacity of 3 is the one EarlyBuilder asks for, so the row's own factory was used.
    EXPECT_EQ(3, static_cast<TestBuilder*>(m_manager.GetBuilder(Vantle::AsciiString("Early")))->GetPoolCapacity());
}
} // namespace EntityBuilderSetupTestLocal
} // namespace
