#pragma once

#include "ui/callbacks/UICallbackDelegate.h"

namespace Vantle
{

/// ClearTextInput(target): empties a text input; Abort when the target is missing or no text
/// input.
class UICallback_ClearTextInput : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, Component*)>
{
public:
    UICallback_ClearTextInput();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, Component* target);
};

} // namespace Vantle
