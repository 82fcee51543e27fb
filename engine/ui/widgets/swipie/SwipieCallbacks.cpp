/*
 * Implements the ScrollPages UI callback: it finds the swipe view by name, works out the page
 * relative to its current one, and either jumps there or requests it as a target. A static
 * registration ties the callback's name to its factory.
 */
#include "ui/widgets/swipie/SwipieCallbacks.h"

#include "ui/callbacks/engine/RegisterUICallbacks.h"
#include "ui/widgets/swipie/ComponentSwipie.h"

#include <algorithm>

namespace Vantle
{

static char const* const kScrollPagesHelp =
    "@Function: ScrollPages(string targetComponent, int numPages, bool instant)@Description:  Scroll the target component, "
    "by the specified number of pages.\n  Use negative values to scroll backwards.\n\n@Param 1: targetComponent: The "
    "target Swipie.@Param 2: numPages       : The number of pages to scroll. Use negative value for backwards.@Param 3: "
    "instant        : (Optional, default=false) Scroll there instantly, or over time.";
namespace SwipieCallbacksLocal
{

// Swipe views sit above the engine callback table; they hand it their row's factory.
UICallbackFactoryRegistration const s_scrollPages("ScrollPages", &MakeUICallback<UICallback_ScrollPages>);

} // namespace SwipieCallbacksLocal

UICallback_ScrollPages::UICallback_ScrollPages()
    : UICallbackDelegate(AsciiString("ScrollPages"), Target(&UICallback_ScrollPages::Run), AsciiString(kScrollPagesHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_ScrollPages::Run(Component* caller, AsciiString targetComponent,
                                                                int numPages, OptionalParam<bool> instant)
{
    Component* target = UICallback::GetComponent(caller, targetComponent);
    // The type is checked first because the static cast below does not check it.
    if (target == nullptr || !target->IsInstanceOf(ComponentSwipie::GetTypeInfoStatic()))
        return UIMessageResponse::Abort;
    ComponentSwipie* swipie = static_cast<ComponentSwipie*>(target);
    int pages = swipie->GetNumPages();
    // An empty view has nothing to scroll and is no error. Leaving here also keeps the upper bound
    // of the clamp from falling below 0.
    if (pages <= 0)
        return UIMessageResponse::Continue;
    // Widened so that a count near the int limits cannot overflow before the clamp.
    long long wanted = static_cast<long long>(swipie->GetCurrentPage()) + numPages;
    // From page 3 of 5, a count of 10 gives 13, which is held to page 4.
    int page = static_cast<int>(std::clamp<long long>(wanted, 0, pages - 1));
    // Without the optional argument the view scrolls over time.
    if (instant.ValueOr(false))
        swipie->SetCurrentPage(page, true);
    else
        swipie->SetTargetPage(page);
    return UIMessageResponse::Continue;
}

} // namespace Vantle
