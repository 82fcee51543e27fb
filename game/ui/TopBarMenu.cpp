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

Vantle::Component* SlideMenu()
{
    if (!Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return nullptr;
    }
    Vantle::Component* bar = Vantle::UserInterfaceManager::GetInstance()->LoadScreen(Vantle::AsciiString(kTopBarScreen));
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
        menu->SetIsEnabled(true);
        menu->PlayAnimation(Vantle::AsciiString(TopBarMenuLocal::kShow), false);
    }
}
