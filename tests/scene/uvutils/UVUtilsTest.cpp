/*
 * Checks the conversion of points to UV space and the scaled size of a visual component, including
 * the zero sizes that would otherwise divide by zero.
 */
#include "scene/uvutils/UVUtils.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"
#include "ui/visual/ComponentVisual.h"

#include <gtest/gtest.h>

namespace UVUtilsTestLocal
{

using namespace Vantle;

// The cast is unchecked, so T must be exactly the property's own type: 10.0f for a float width,
// not 10.
template <typename T>
void Set(ComponentVisual* component, char const* name, T const& value)
{
    static_cast<UIPropertyMapEntry<T>*>(component->GetPropertyPtr(AsciiString(name)))->SetValue(value);
}

TEST(UVUtilsTest, PointsDivideBySizeAndZeroSizesGiveZero)
{
    struct Case
    {
        _Vector2<float> m_point;
        _Vector2<float> m_size;
        _Vector2<float> m_expected;
    };
    // Each axis is handled alone: with size {0, 4} the point {3, 2} gives 0 in x and 2 / 4 = 0.5
    // in y.
    const Case cases[] = {
        {{3, 2}, {0, 4}, {0, 0.5f}},
        {{3, 2}, {6, 0}, {0.5f, 0}},
        {{-5, 10}, {10, 4}, {-0.5f, 2.5f}},
        {{1, 1}, {0, 0}, {0, 0}},
    };
    for (Case const& test : cases)
        EXPECT_EQ(UVUtils::GetVector2ToUVSpace(test.m_point, test.m_size), test.m_expected);
}

TEST(UVUtilsTest, ScaledSizesIgnoreRotationAndFollowScale)
{
    ComponentVisual* component = static_cast<ComponentVisual*>(ComponentVisual::GetTypeInfoStatic().CreateNew());
    Set(component, "width", 10.0f);
    Set(component, "height", 4.0f);
    Set(component, "scale", _Vector3<float>(2, 3, 1));
    for (float angle : {0.0f, 30.0f, 90.0f, 217.0f})
    {
        Set(component, "rotation", ComponentRotation(0, 0, angle));
        EXPECT_NEAR(UVUtils::GetScaledWidth(*component), 20.0f, 0.0001f) << angle;
        EXPECT_NEAR(UVUtils::GetScaledHeight(*component), 12.0f, 0.0001f) << angle;
    }
    Set(component, "width", 0.0f);
    EXPECT_EQ(UVUtils::GetScaledWidth(*component), 0.0f);
    // Destroying only queues the entity; the flush deletes it before the test ends.
    GameCore::DestroyEntity(component);
    GameCore::Internal::FlushEntityDeleteQueue();
}

} // namespace UVUtilsTestLocal
