/*
 * Checks a visual that can mirror its world properties onto a linked entity and take its transform
 * from a static query. Without a link it must place itself exactly like an ordinary visual. With
 * one, property writes pass to the linked entries, and a query that returns false leaves the
 * ordinary transform in force.
 */
#include "ui/widgets/visual3d/ComponentVisual3d.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"
#include "ui/visual/VisualTestSupport.h"

#include <gtest/gtest.h>

namespace ComponentVisual3dTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

class ComponentVisual3dTest : public VisualFixture
{
protected:
    void TearDown() override
    {
        // The query is static and may hold a lambda that refers to a finished test's local
        // variable, so an empty one replaces it after each test.
        ComponentVisual3d::SetEntityTransformQuery(ComponentVisual3d::EntityTransformQuery());
        VisualFixture::TearDown();
    }
};

TEST_F(ComponentVisual3dTest, UnlinkedItIsAPlainVisualThatRecomputesItsTransformEveryFrame)
{
    ComponentVisual3d* visual = MakePlaced<ComponentVisual3d>(m_screen, "world", 30, 40, 10, 10);
    ComponentVisual* plain = Make("plain", nullptr, 30, 40, 10, 10);
    // With no entity linked, this scale must not leak into the visual's own absolute scale.
    SetProperty(visual, "worldEntityScale", _Vector3<float>(2.0f, 2.0f, 2.0f));
    Load();
    RunFrame();
    EXPECT_EQ(plain->GetAbsoluteTranslation().x, visual->GetAbsoluteTranslation().x);
    EXPECT_EQ(plain->GetAbsoluteTranslation().y, visual->GetAbsoluteTranslation().y);
    EXPECT_EQ(plain->GetAbsoluteScale().x, visual->GetAbsoluteScale().x);
    RunFrame();
    // Nothing has moved since the last frame, yet an update of zero seconds still reports a
    // clipping change.
    visual->Update(0.0f);
    EXPECT_TRUE(visual->IsClippingChanged());
}

TEST_F(ComponentVisual3dTest, ALinkedEntityReceivesTheWorldPropertiesAndAFalseAnswerKeepsThePlainTransform)
{
    ComponentVisual3d* visual = MakePlaced<ComponentVisual3d>(m_screen, "world", 30, 40, 10, 10);
    ComponentVisual* entity = Make("entity", nullptr, 0, 0, 1, 1);
    UIPropertyMapEntry<_Vector3<float>>* scale = nullptr;
    entity->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("worldScale"), _Vector3<float>(1, 1, 1), scale);
    // Only the scale entry is linked; the null entries mean that the later position write has
    // nowhere to go and must be tolerated.
    visual->LinkWorldEntity(entity, nullptr, nullptr, scale);
    int asked = 0;
    ComponentVisual3d::SetEntityTransformQuery(
        [&asked](GameCore::GameCoreEntity*, UIComponentTransform&, UIComponentTransform&, UIComponentTransform&,
                 UIComponentTransform&) {
            ++asked;
            return false;
        });
    Load();
    RunFrame();
    SetProperty(visual, "worldEntityScale", _Vector3<float>(3.0f, 3.0f, 3.0f));
    SetProperty(visual, "worldEntityPosition", _Vector3<float>(5.0f, 5.0f, 5.0f));
    EXPECT_FLOAT_EQ(3.0f, scale->GetCachedValue().x);
    RunFrame();
    // Proves that the query was really consulted before the fallback to 30, 40 is checked.
    EXPECT_GT(asked, 0);
    EXPECT_FLOAT_EQ(30.0f, visual->GetAbsoluteTranslation().x);
    EXPECT_FLOAT_EQ(40.0f, visual->GetAbsoluteTranslation().y);
}

} // namespace ComponentVisual3dTestLocal
