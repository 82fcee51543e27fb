/*
 * Makes the lazy loader's screen change callable by name from the UI. A static registration object
 * hands over the factory, and the delegate binds the name, the help text and Run. Run resolves the
 * target from the caller and passes the request on; the loading itself happens later, in the
 * loader's own updates.
 */
#include "ui/widgets/lazyloader/LazyLoaderCallbacks.h"

#include "ui/callbacks/engine/RegisterUICallbacks.h"
#include "ui/widgets/lazyloader/ComponentLazyLoader.h"

namespace Vantle
{

static char const* const kSetLazyLoaderContentHelp =
    "@Function: SetLazyLoaderContent(string lazyLoader, string screenName, string triggerPathTo)@Description:  Set the "
    "LazyLoader's content screen name\n  If Enabled and Visible, the LazyLoader will begin streaming in this content.\n  "
    "Will call specified trigger once done.\n\n@Param 1: lazyLoader    : The target lazy loader.@Param 2: screenName    : "
    "Screen's name.@Param 3: triggerPathTo : The trigger to call when finished.";

namespace LazyLoaderCallbacksLocal
{

// Lazy loaders sit above the engine callback table; they hand it their row's factory.
UICallbackFactoryRegistration const s_setLazyLoaderContent("SetLazyLoaderContent", &MakeUICallback<UICallback_SetLazyLoaderContent>);

} // namespace LazyLoaderCallbacksLocal

UICallback_SetLazyLoaderContent::UICallback_SetLazyLoaderContent()
    : UICallbackDelegate(AsciiString("SetLazyLoaderContent"), Target(&UICallback_SetLazyLoaderContent::Run),
                         AsciiString(kSetLazyLoaderContentHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_SetLazyLoaderContent::Run(Component* caller, AsciiString const& lazyLoader,
                                                                          AsciiString const& screenName,
                                                                          OptionalParam<AsciiString> triggerPathTo)
{
    // The lookup may yield any kind of component, so the type is checked before the static_cast
    // below.
    Component* found = UICallback::GetComponent(caller, lazyLoader);
    if (found == nullptr || !found->IsInstanceOf(ComponentLazyLoader::GetTypeInfoStatic()))
        return UIMessageResponse::Abort;
    // The caller doubles as the start point for resolving the trigger path later. An omitted path
    // is passed as an empty string. Continue means the request was handed over, not that the
    // screen has loaded.
    static_cast<ComponentLazyLoader*>(found)->SetScreenName(screenName, caller, triggerPathTo.ValueOr(AsciiString()));
    return UIMessageResponse::Continue;
}

} // namespace Vantle
