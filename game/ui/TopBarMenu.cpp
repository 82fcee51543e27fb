/*
 * Finds the top bar's parts by name on every call and animates or switches them, holding no
 * pointers between calls. When the interface or a part is missing, the calls quietly do nothing to
 * it.
 */
#include "TopBarMenu.h"

#include "core/text/AsciiString.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"
#include "ui/widgets/ComponentScreen.h"

namespace
{
namespace TopBarMenuLocal
{
const char* const kTopBarScreen = "topBar";
const char* const kSlideMenu = "slideMenu";
const char* const kHide = "hide";
const char* const kShow = "show";
const char* const kPrismCounterParts[] = {"premiumCurrency", "prismBadge", "tokenAmount"};

Vantle::Component* Bar()
{
    // GetInstance must not be reached once the interface is gone.
    if (!Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return nullptr;
    }
    return Vantle::UserInterfaceManager::GetInstance()->LoadScreen(Vantle::AsciiString(kTopBarScreen));
}

Vantle::Component* SlideMenu()
{
    Vantle::Component* bar = Bar();
    return bar != nullptr ? bar->GetComponent(Vantle::AsciiString(kSlideMenu)) : nullptr;
}
} // namespace TopBarMenuLocal
} // namespace

void TopBarMenu::Hide()
{
    if (Vantle::Component* menu = TopBarMenuLocal::SlideMenu())
    {
        menu->PlayAnimation(Vantle::AsciiString(TopBarMenuLocal::kHide), false);
    }
}

void TopBarMenu::Show()
{
    if (Vantle::Component* menu = TopBarMenuLocal::SlideMenu())
    {
        // Enabled before the animation starts, since an earlier "hide" leaves the menu disabled.
        menu->SetIsEnabled(true);
        menu->PlayAnimation(Vantle::AsciiString(TopBarMenuLocal::kShow), false);
    }
    // Done even when the slide menu is missing. It also undoes an earlier ShowPrismCounter(false),
    // so a caller that wants the counter hidden must ask again after Show.
    ShowPrismCounter(true);
}

void TopBarMenu::ShowPrismCounter(bool shown)
{
    Vantle::Component* bar = TopBarMenuLocal::Bar();
    for (char const* name : TopBarMenuLocal::kPrismCounterParts)
    {
        // Each part is looked up on its own, so one that is missing does not keep the others from
        // switching.
        if (Vantle::Component* part = bar != nullptr ? bar->GetComponent(Vantle::AsciiString(name)) : nullptr)
        {
            part->SetIsEnabled(shown);
        }
    }
}
