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
#include "ui/widgets/ComponentSwipie.h"
#include "ui/widgets/clipping/ComponentClipper.h"
#include "ui/widgets/clipping/ComponentClippingBounds.h"
#include "ui/widgets/debugger/ComponentDebugger.h"
#include "ui/widgets/lazyloader/ComponentLazyLoader.h"
#include "ui/widgets/quad/ComponentQuad.h"
#include "ui/widgets/quad/ComponentSprite.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/textinput/ComponentTextInput.h"
#include "ui/widgets/toggle/ComponentButtonRadio.h"
#include "ui/widgets/toggle/ComponentButtonToggle.h"
#include "ui/widgets/texture/ComponentRenderTarget.h"
#include "ui/widgets/texture/ComponentTexture.h"
#include "ui/widgets/trigger/ComponentTriggerAnimation.h"
#include "ui/widgets/trigger/ComponentTriggerGroup.h"
#include "ui/widgets/window/ComponentButton.h"
#include "ui/widgets/window/ComponentWindow.h"

namespace Vantle
{
namespace QuoinUI
{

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
        &ComponentWindow::GetTypeInfoStatic(),
        &ComponentText::GetTypeInfoStatic(),
        &ComponentButton::GetTypeInfoStatic(),
        &ComponentButtonToggle::GetTypeInfoStatic(),
        &ComponentButtonRadio::GetTypeInfoStatic(),
        &ComponentGenericScrollingPane::GetTypeInfoStatic(),
        &ComponentScrollableSpace::GetTypeInfoStatic(),
        &ComponentSwipie::GetTypeInfoStatic(),
        &ComponentQuad::GetTypeInfoStatic(),
        &ComponentTextInput::GetTypeInfoStatic(),
        &ComponentVisual::GetTypeInfoStatic(),
        &ComponentScreen::GetTypeInfoStatic(),
        &ComponentScreenDialog::GetTypeInfoStatic(),
        &ComponentDebugger::GetTypeInfoStatic(),
        &ComponentTrigger::GetTypeInfoStatic(),
        &ComponentTriggerAnimation::GetTypeInfoStatic(),
        &ComponentTriggerGroup::GetTypeInfoStatic(),
        &ComponentClipper::GetTypeInfoStatic(),
        &ComponentClippingBounds::GetTypeInfoStatic(),
        &ComponentRenderTarget::GetTypeInfoStatic(),
        &UIModifier::GetTypeInfoStatic(),
        &UIModifierGroup::GetTypeInfoStatic(),
        &UIModifierSineWave::GetTypeInfoStatic(),
        &UIModifierInterpolator::GetTypeInfoStatic(),
        &UIModifierVelocitySquish::GetTypeInfoStatic(),
        &UIModifierShake::GetTypeInfoStatic(),
        &UIModifierRotate::GetTypeInfoStatic(),
        &UIModifierScroll::GetTypeInfoStatic(),
        &ComponentLazyLoader::GetTypeInfoStatic(),
        nullptr,
    };
    return s_types;
}

void RegisterBuiltInComponents()
{
    for (UIComponentTypeInfo* const* type = GetBuiltInComponentTypes(); *type != nullptr; ++type)
        (*type)->Register();
}

// The UI manager sits below the widgets; linking the registry hands it the registration.
[[maybe_unused]] static bool const s_builtInRegistrationInstalled =
    (UserInterfaceManager::SetBuiltInComponentRegistration(&RegisterBuiltInComponents), true);

} // namespace QuoinUI
} // namespace Vantle
