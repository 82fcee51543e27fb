#include "EntityTestSupport.h"

#include "game/entities/EntityBuilderSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
    // The game's own builders join the table too; the test's two must come in set-up order.
    std::vector<EntityBuilderSetup::Row> const rows = EntityBuilderSetup::GetRows();
    auto const indexOf = [](std::vector<std::string> const& names, char const* name) {
        return std::find(names.begin(), names.end(), std::string(name)) - names.begin();
    };
    std::vector<std::string> rowNames;
    for (EntityBuilderSetup::Row const& row : rows)
    {
        rowNames.push_back(row.m_typeName);
    }
    ASSERT_LT(indexOf(rowNames, "Early"), static_cast<long>(rowNames.size()));
    ASSERT_LT(indexOf(rowNames, "Late"), static_cast<long>(rowNames.size()));
    EXPECT_LT(indexOf(rowNames, "Early"), indexOf(rowNames, "Late"));
    for (size_t index = 1; index < rows.size(); ++index)
    {
        EXPECT_LE(rows[index - 1].m_order, rows[index].m_order);
    }

    testing::internal::CaptureStdout();
    EXPECT_EQ(static_cast<int>(rows.size()), EntityBuilderSetup::SetUpBuilders(m_manager));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(static_cast<int>(rows.size()), m_manager.GetBuilderCount());
    std::vector<std::string> builderNames;
    for (int index = 0; index < m_manager.GetBuilderCount(); ++index)
    {
        builderNames.push_back(m_manager.GetBuilderAtIndex(index)->GetType()._GetPtr());
        EXPECT_EQ(&m_manager, m_manager.GetBuilderAtIndex(index)->GetManager());
    }
    EXPECT_EQ(rowNames, builderNames);
    auto* early = static_cast<TestBuilder*>(m_manager.GetBuilderAtIndex(static_cast<int>(indexOf(builderNames, "Early"))));
    EXPECT_EQ(3, early->GetPoolCapacity());
}
} // namespace EntityBuilderSetupTestLocal
} // namespace
