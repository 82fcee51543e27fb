#pragma once

#include "ui/callbacks/OptionalParam.h"
#include "ui/callbacks/UICallbackDelegate.h"

namespace Vantle
{

/// SetLazyLoaderContent(lazyLoader, screenName, triggerPathTo): points a lazy loader at another
/// screen, firing the trigger once that content is in; Abort when no lazy loader is found.
class UICallback_SetLazyLoaderContent
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString const&, AsciiString const&,
                                                                      OptionalParam<AsciiString>)>
{
public:
    UICallback_SetLazyLoaderContent();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString const& lazyLoader, AsciiString const& screenName,
                                                     OptionalParam<AsciiString> triggerPathTo);
};

} // namespace Vantle
