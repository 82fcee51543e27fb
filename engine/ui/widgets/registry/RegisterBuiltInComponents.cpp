/*
 * Gathers the type records of the engine's own components and modifiers in one list and registers
 * them in its order. A static initialiser at the end gives RegisterBuiltInComponents to the UI
 * manager as a function pointer, so the manager can start the registration without including any
 * widget header. When the manager calls it, the function walks the list from
 * GetBuiltInComponentTypes and calls Register on each record. The records themselves belong to
 * their classes, and the list only points at them.
 */
#include "ui/widgets/registry/RegisterBuiltInComponents.h"

#include "definitions/UIComponentTypeInfo.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"
#include "ui/components/ComponentTrigger.h"
#include "ui/modifiers/UIModifier.h"
#include "ui/modifiers/UIModifierInterpolator.h"
#include "ui/modifiers/UIModifierPeriodic.h"
#include "ui/modifiers/UIModifierVelocitySquish.h"
#include "ui/modifiers/scroll/UIModifierScroll.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/ComponentGenericScrollingPane.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/ComponentScreenDialog.h"
#include "ui/widgets/adspace/ComponentAdvertisingSpace.h"
#include "ui/widgets/path/ComponentPath.h"
#include "ui/widgets/path/ComponentPathFollower.h"
#include "ui/widgets/path/ComponentPathPoint.h"
#include "ui/widgets/path/ComponentPathWaypoint.h"
#include "ui/widgets/propertycopy/UIModifierPropertyCopy.h"
#include "ui/widgets/sound/ComponentSound.h"
#include "ui/widgets/spine/ComponentSpine.h"
#include "ui/widgets/trianglelist/ComponentDistortionMesh.h"
#include "ui/widgets/trianglelist/ComponentLineGraph.h"
#include "ui/widgets/trianglelist/ComponentPieChartSegment.h"
#include "ui/widgets/trianglelist/ComponentPolygon.h"
#include "ui/widgets/trianglelist/ComponentTriangleList.h"
#include "ui/widgets/visual3d/ComponentVisual3d.h"
#include "ui/widgets/clipping/ComponentClipper.h"
#include "ui/widgets/datasource/ComponentDataSource.h"
#include "ui/widgets/datasource/ComponentDataSourceNode.h"
#include "ui/widgets/clipping/ComponentClippingBounds.h"
#include "ui/widgets/debugger/ComponentDebugger.h"
#include "ui/widgets/diagnostics/ComponentFPS.h"
#include "ui/widgets/diagnostics/ComponentProfileBar.h"
#include "ui/widgets/instance/ComponentInstance.h"
#include "ui/widgets/layout/ComponentFlow.h"
#include "ui/widgets/layout/ComponentTableLayout.h"
#include "ui/widgets/layout/ComponentTableRow.h"
#include "ui/widgets/lazyloader/ComponentLazyLoader.h"
#include "ui/widgets/marquee/ComponentMarquee.h"
#include "ui/widgets/panzoom/ComponentPanZoom.h"
#include "ui/widgets/quad/ComponentQuad.h"
#include "ui/widgets/quad/ComponentSprite.h"
#include "ui/widgets/slidebar/ComponentSlideBar.h"
#include "ui/widgets/swipie/ComponentCredits.h"
#include "ui/widgets/swipie/ComponentMarkdownSwipie.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/swipie/ComponentSwipieDotsContainer.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/textformat/ComponentTextFormat.h"
#include "ui/widgets/textformat/ComponentTimer.h"
#include "ui/widgets/textinput/ComponentTextInput.h"
#include "ui/widgets/toggle/ComponentButtonRadio.h"
#include "ui/widgets/toggle/ComponentButtonToggle.h"
#include "ui/widgets/texture/ComponentRenderTarget.h"
#include "ui/widgets/texture/ComponentTexture.h"
#include "ui/widgets/trigger/ComponentTriggerAnimation.h"
#include "ui/widgets/trigger/ComponentTriggerGroup.h"
#include "ui/widgets/window/ComponentButton.h"
#include "ui/widgets/window/ComponentExpandingItem.h"
#include "ui/widgets/window/ComponentFocusGlow.h"
#include "ui/widgets/window/ComponentWindow.h"

namespace Vantle
{
namespace QuoinUI
{

// Returns the list, which is filled on the first call and reused by later ones. Filling it calls
// each class's GetTypeInfoStatic, which for types such as ComponentQuad and ComponentSprite builds
// the record if it does not exist yet, along with that of its parent. The order here therefore
// decides when Register is called, not when a record is created. To add a type, include its header
// and put its entry before the closing nullptr, since the walk stops there and would not reach an
// entry placed after it.
UIComponentTypeInfo* const* GetBuiltInComponentTypes()
{
    // The registration order of the built-in table. Types the table names that this engine does
    // not have yet are missing from the list until they exist; "ComponentVisual" is registered a
    // second time, as the table does, which changes nothing.
    static UIComponentTypeInfo* const s_types[] = {
        &Component::GetTypeInfoStatic(),
        &ComponentVisual::GetTypeInfoStatic(),
        &ComponentTexture::GetTypeInfoStatic(),
        &ComponentSprite::GetTypeInfoStatic(),
        &ComponentSound::GetTypeInfoStatic(),
        &ComponentWindow::GetTypeInfoStatic(),
        &ComponentText::GetTypeInfoStatic(),
        &ComponentButton::GetTypeInfoStatic(),
        &ComponentButtonToggle::GetTypeInfoStatic(),
        &ComponentButtonRadio::GetTypeInfoStatic(),
        &ComponentGenericScrollingPane::GetTypeInfoStatic(),
        &ComponentScrollableSpace::GetTypeInfoStatic(),
        &ComponentSwipie::GetTypeInfoStatic(),
        &ComponentSwipiePage::GetTypeInfoStatic(),
        &ComponentSwipieDotsContainer::GetTypeInfoStatic(),
        &ComponentCredits::GetTypeInfoStatic(),
        &ComponentQuad::GetTypeInfoStatic(),
        &ComponentTextInput::GetTypeInfoStatic(),
        &ComponentVisual::GetTypeInfoStatic(),
        &ComponentScreen::GetTypeInfoStatic(),
        &ComponentScreenDialog::GetTypeInfoStatic(),
        &ComponentExpandingItem::GetTypeInfoStatic(),
        &ComponentDebugger::GetTypeInfoStatic(),
        &ComponentTimer::GetTypeInfoStatic(),
        &ComponentTrigger::GetTypeInfoStatic(),
        &ComponentTriggerAnimation::GetTypeInfoStatic(),
        &ComponentTriggerGroup::GetTypeInfoStatic(),
        &ComponentProfileBar::GetTypeInfoStatic(),
        &ComponentTableLayout::GetTypeInfoStatic(),
        &ComponentTableRow::GetTypeInfoStatic(),
        &ComponentTriangleList::GetTypeInfoStatic(),
        &ComponentPolygon::GetTypeInfoStatic(),
        &ComponentAdvertisingSpace::GetTypeInfoStatic(),
        &ComponentClipper::GetTypeInfoStatic(),
        &ComponentClippingBounds::GetTypeInfoStatic(),
        &ComponentRenderTarget::GetTypeInfoStatic(),
        &ComponentPanZoom::GetTypeInfoStatic(),
        &ComponentFPS::GetTypeInfoStatic(),
        &ComponentLineGraph::GetTypeInfoStatic(),
        &ComponentMarquee::GetTypeInfoStatic(),
        &UIModifier::GetTypeInfoStatic(),
        &UIModifierGroup::GetTypeInfoStatic(),
        &UIModifierSineWave::GetTypeInfoStatic(),
        &UIModifierInterpolator::GetTypeInfoStatic(),
        &UIModifierVelocitySquish::GetTypeInfoStatic(),
        &UIModifierShake::GetTypeInfoStatic(),
        &UIModifierRotate::GetTypeInfoStatic(),
        &UIModifierScroll::GetTypeInfoStatic(),
        &UIModifierPropertyCopy::GetTypeInfoStatic(),
        &ComponentDataSource::GetTypeInfoStatic(),
        &ComponentDataSourceNode::GetTypeInfoStatic(),
        &ComponentSlideBar::GetTypeInfoStatic(),
        &ComponentFlow::GetTypeInfoStatic(),
        &ComponentDistortionMesh::GetTypeInfoStatic(),
        &ComponentLazyLoader::GetTypeInfoStatic(),
        &ComponentVisual3d::GetTypeInfoStatic(),
        &ComponentTextFormat::GetTypeInfoStatic(),
        &ComponentInstance::GetTypeInfoStatic(),
        &ComponentMarkdownSwipie::GetTypeInfoStatic(),
        &ComponentFocusGlow::GetTypeInfoStatic(),
        &ComponentPathPoint::GetTypeInfoStatic(),
        &ComponentPathWaypoint::GetTypeInfoStatic(),
        &ComponentPath::GetTypeInfoStatic(),
        &ComponentPathFollower::GetTypeInfoStatic(),
        &ComponentPieChartSegment::GetTypeInfoStatic(),
        &ComponentSpine::GetTypeInfoStatic(),
        nullptr,
    };
    // The array is static, so the pointer stays good after the return and the caller must not free
    // it. No count comes with it: a reader has to stop at the nullptr. The array's pointers are
    // const but the records are not, which lets the caller change a record through the list.
    return s_types;
}

// Registers the whole list on every call, as it keeps no flag of its own to tell that it has run
// before. It works on the same records that the classes use: for a quad, the record registered
// here is also the one its builder passes to CreateEntity and its constructor passes to
// SetTypeInfo.
void RegisterBuiltInComponents()
{
    // The test comes before the first call, so a list holding only the nullptr would register
    // nothing. ComponentVisual is reached twice, once right after Component and again after
    // ComponentTextInput, so Register is called twice on that one record and has to accept the
    // repeat. The same holds for any type that is entered a second time.
    for (UIComponentTypeInfo* const* type = GetBuiltInComponentTypes(); *type != nullptr; ++type)
        (*type)->Register();
}

// The UI manager sits below the widgets; linking the registry hands it the registration.
[[maybe_unused]] static bool const s_builtInRegistrationInstalled =
    (UserInterfaceManager::SetBuiltInComponentRegistration(&RegisterBuiltInComponents), true);

} // namespace QuoinUI
} // namespace Vantle
