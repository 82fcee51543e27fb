#include "EntityTestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace EntityTestLocal
{
using namespace EntityTestSupport;

TEST(EntityTest, AngleWrapsAsTheFormulaGives)
{
    struct Case
    {
        float m_in;
        float m_out;
    };
    Case const cases[] = {{360.0f, 0.0f}, {-30.0f, 330.0f}, {725.0f, 5.0f}, {-3600.5f, -0.5f}, {-0.00001f, -0.00001f}};
    for (Case const& each : cases)
    {
        TestEntity entity;
        entity.SetAngle(each.m_in);
        EXPECT_FLOAT_EQ(each.m_out, entity.GetAngle()) << each.m_in;
    }
}
} // namespace EntityTestLocal
} // namespace
