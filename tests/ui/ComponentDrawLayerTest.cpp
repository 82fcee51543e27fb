// Draw layers: their settings from the project's layer definition, the frame's queue in order,
// components marked for deletion left out, and the render target's bounds.
#include "ui/ComponentDrawLayer.h"
#include "ui/UITestSupport.h"

#include "gamecore/EntityRegistry.h"

namespace
{

using namespace Vantle;
using UITestSupport::UIFixture;

class ComponentDrawLayerTest : public UIFixture
{
};

// The name and number are fixed, so tests vary just the two switches. These are passed as raw u32
// values, which lets a test hand in something other than 0 or 1.
LayerDefinition MakeLayerDefinition(u32 renderTarget, u32 depthTest)
{
    LayerDefinition definition;
    definition.m_name = AsciiString("Popups");
    definition.m_number = 12;
    definition.m_renderTarget = renderTarget;
    definition.m_depthTest = depthTest;
    return definition;
}

TEST_F(ComponentDrawLayerTest, TakesTheDefinitionsSettings)
{
    // The definition sets neither a colour nor a pass mask, so the checks on those two read what
    // the layer falls back to.
    ComponentDrawLayer layer(MakeLayerDefinition(0, 0));
    EXPECT_STREQ("Popups", layer.GetName()._GetPtr());
    EXPECT_EQ(12, layer.GetLayerIndex());
    EXPECT_TRUE(layer.GetPassesMask(1));
    EXPECT_FALSE(layer.GetPassesMask(2));
    EXPECT_EQ(0xFF000000u, layer.GetColour().GetARGB()) << "opaque black without a colour";
    EXPECT_TRUE(layer.IsEmpty());
    EXPECT_EQ(0u, layer.GetCount());
    EXPECT_EQ(nullptr, layer.GetArrayPtr());
    EXPECT_FALSE(layer.GetRenderTarget());
}

TEST_F(ComponentDrawLayerTest, RenderTargetAndDepthTestAreOnOnlyForOne)
{
    // The value 2 is the telling case: a plain non-zero test would read it as on, yet both
    // switches must stay off.
    struct SwitchCase
    {
        u32 m_value;
        bool m_on;
    } const cases[] = {{0, false}, {1, true}, {2, false}};
    for (SwitchCase const& value : cases)
    {
        ComponentDrawLayer layer(MakeLayerDefinition(value.m_value, value.m_value));
        EXPECT_EQ(value.m_on, layer.HasRenderTarget()) << value.m_value;
        EXPECT_EQ(value.m_on, layer.IsDepthTestEnabled()) << value.m_value;
    }
}

TEST_F(ComponentDrawLayerTest, QueuesComponentsInOrderAndLeavesOutDoomedOnes)
{
    ComponentDrawLayer layer(MakeLayerDefinition(0, 0));
    Component* first = Make("first");
    Component* second = Make("second");
    Component* doomed = Make("doomed");
    // Marking comes before the adds, and the flush waits until the end, so the layer is handed a
    // pointer to an entity that is marked but not yet flushed.
    GameCore::Internal::MarkEntityForDelete(doomed);
    // Added in the reverse of creation order, so the result shows that the queue keeps the order
    // of the AddComponent calls.
    layer.AddComponent(second);
    layer.AddComponent(doomed);
    layer.AddComponent(first);
    ASSERT_EQ(2u, layer.GetCount());
    EXPECT_EQ(second, layer.GetArrayPtr()[0]);
    EXPECT_EQ(first, layer.GetArrayPtr()[1]);
    layer.Clear();
    EXPECT_TRUE(layer.IsEmpty());
    // An empty queue gives a null array pointer, so callers must check the count before they
    // index.
    EXPECT_EQ(nullptr, layer.GetArrayPtr());
    GameCore::Internal::FlushEntityDeleteQueue();
}

TEST_F(ComponentDrawLayerTest, RenderTargetSizeFollowsTheBounds)
{
    ComponentDrawLayer layer(MakeLayerDefinition(1, 0));
    // The four numbers are two corners, not a position and a size: 110 - 10 gives the width 100
    // and 70 - 20 the height 50.
    layer.SetRenderTargetBounds(VantleRectangleT<int>(10, 20, 110, 70));
    EXPECT_EQ(100, layer.GetRenderTargetWidth());
    EXPECT_EQ(50, layer.GetRenderTargetHeight());
    EXPECT_TRUE(layer.GetRenderTargetContainer().IsValid());
    _Matrix44<float> placement = _Matrix44<float>::Identity;
    // Identity holds 0 in this element, so reading 5 back shows that the matrix was taken over.
    placement.m[12] = 5.0f;
    layer.SetRenderTargetModelMatrix(placement);
    EXPECT_EQ(5.0f, layer.GetRenderTargetContainer().GetRenderTargetModelMatrix().m[12]);
}

} // namespace
