#include "EntityTestSupport.h"

#include "game/entities/EntityBuilderSetup.h"

#include <gtest/gtest.h>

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
    std::vector<EntityBuilderSetup::Row> const rows = EntityBuilderSetup::GetRows();
    ASSERT_EQ(2u, rows.size());
    EXPECT_STREQ("Early", rows[0].m_typeName);
    EXPECT_STREQ("Late", rows[1].m_typeName);

    testing::internal::CaptureStdout();
    EXPECT_EQ(2, EntityBuilderSetup::SetUpBuilders(m_manager));
    EXPECT_EQ("Created builder T\nCreated builder T\n", testing::internal::GetCapturedStdout());
    ASSERT_EQ(2, m_manager.GetBuilderCount());
    EXPECT_STREQ("Early", m_manager.GetBuilderAtIndex(0)->GetType()._GetPtr());
    EXPECT_STREQ("Late", m_manager.GetBuilderAtIndex(1)->GetType()._GetPtr());
    EXPECT_EQ(&m_manager, m_manager.GetBuilderAtIndex(1)->GetManager());
    EXPECT_EQ(3, static_cast<TestBuilder*>(m_manager.GetBuilderAtIndex(0))->GetPoolCapacity());
}
} // namespace EntityBuilderSetupTestLocal
} // namespace
