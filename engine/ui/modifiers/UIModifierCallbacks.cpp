/*
 * Lets UI callbacks start and stop a modifier named by a path. Static registration objects give
 * the callback table a factory for each name, and each delegate binds its static Run, which
 * resolves the path from the calling component and forwards to the modifier. A path that leads to
 * no modifier is ignored.
 */
#include "ui/modifiers/UIModifierCallbacks.h"

#include "ui/callbacks/engine/RegisterUICallbacks.h"
#include "ui/modifiers/UIModifier.h"

namespace Vantle
{

static char const* const kPlayModifierHelp =
    "@Function: PlayModifier(string modifierPath)@Description:  Trigger the specified UIModifier.\n  If already active, it "
    "will be reset.\n\n@Param 1: modifierPath: The path to the modifier. It must be a sub-class of UIModifier.";
static char const* const kStopModifierHelp =
    "@Function: StopModifier(string modifierPath)@Description:  Stop the specified UIModifier.\n\n@Param 1: modifierPath: "
    "The path to the modifier. It must be a sub-class of UIModifier.";

namespace ModifierCallbacksLocal
{

QuoinUI::UIModifier* FindModifier(Component* caller, AsciiString const& path)
{
    // A missing component and one of another kind both end as null, because IsModifier accepts
    // null.
    Component* component = UICallback::GetComponent(caller, path);
    return QuoinUI::UIModifier::IsModifier(component) ? static_cast<QuoinUI::UIModifier*>(component) : nullptr;
}

// The modifiers sit above the engine callback table; they hand it their rows' factories.
UICallbackFactoryRegistration const s_playModifier("PlayModifier", &MakeUICallback<UICallback_PlayModifier>);
UICallbackFactoryRegistration const s_stopModifier("StopModifier", &MakeUICallback<UICallback_StopModifier>);

} // namespace ModifierCallbacksLocal

UICallback_PlayModifier::UICallback_PlayModifier()
    : UICallbackDelegate(AsciiString("PlayModifier"), Target(&UICallback_PlayModifier::Run), AsciiString(kPlayModifierHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_PlayModifier::Run(Component* caller, AsciiString const& modifierPath)
{
    // Trigger is virtual, so a path to a group restarts its child modifiers too.
    if (QuoinUI::UIModifier* modifier = ModifierCallbacksLocal::FindModifier(caller, modifierPath))
        modifier->Trigger();
    // Returned whether or not a modifier was found, so a bad path does not change how the message
    // proceeds.
    return UIMessageResponse::Continue;
}

UICallback_StopModifier::UICallback_StopModifier()
    : UICallbackDelegate(AsciiString("StopModifier"), Target(&UICallback_StopModifier::Run), AsciiString(kStopModifierHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_StopModifier::Run(Component* caller, AsciiString const& modifierPath)
{
    // Stopping an idle modifier fires no finished event. For a group, this disables the group
    // itself and does not call Stop on its children.
    if (QuoinUI::UIModifier* modifier = ModifierCallbacksLocal::FindModifier(caller, modifierPath))
        modifier->Stop();
    return UIMessageResponse::Continue;
}

} // namespace Vantle
