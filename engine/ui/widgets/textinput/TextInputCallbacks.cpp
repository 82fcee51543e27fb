/*
 * Makes clearing a text input available as a named UI callback: a static registration supplies the
 * factory under "ClearTextInput", and the delegate it makes runs ClearText on the target
 * component.
 */
#include "ui/widgets/textinput/TextInputCallbacks.h"

#include "ui/callbacks/engine/RegisterUICallbacks.h"
#include "ui/widgets/textinput/ComponentTextInput.h"

namespace Vantle
{

static char const* const kClearTextInputHelp =
    "@Function: ClearTextInput(Component target)@Description:  Clears the current Text value of the specified TextInput "
    "component.\n\n@Param 1: target: The target TextInput component to be cleared.";

namespace TextInputCallbacksLocal
{

// Text inputs sit above the engine callback table; they hand it their row's factory.
UICallbackFactoryRegistration const s_clearTextInput("ClearTextInput", &MakeUICallback<UICallback_ClearTextInput>);

} // namespace TextInputCallbacksLocal

UICallback_ClearTextInput::UICallback_ClearTextInput()
    : UICallbackDelegate(AsciiString("ClearTextInput"), Target(&UICallback_ClearTextInput::Run), AsciiString(kClearTextInputHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_ClearTextInput::Run(Component*, Component* target)
{
    // Null is tested first because the type query needs an object, and the type query makes the
    // static_cast below valid. Any other target ends in Abort with nothing changed.
    if (target == nullptr || !target->IsInstanceOf(ComponentTextInput::GetTypeInfoStatic()))
        return UIMessageResponse::Abort;
    static_cast<ComponentTextInput*>(target)->ClearText();
    return UIMessageResponse::Continue;
}

} // namespace Vantle
