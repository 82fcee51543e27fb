#pragma once

#include "ui/callbacks/OptionalParam.h"
#include "ui/callbacks/UICallbackDelegate.h"

namespace Vantle
{

/// Scrolls a swipe view by pages: ScrollPages(targetComponent, numPages, instant). The page is
/// the current one plus numPages, clamped to the view's pages; instant jumps there, otherwise the
/// view scrolls there over time. Abort when the target is missing or no swipe view.
class UICallback_ScrollPages
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString, int, OptionalParam<bool>)>
{
public:
    UICallback_ScrollPages();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString targetComponent, int numPages,
                                                     OptionalParam<bool> instant);
};

} // namespace Vantle
