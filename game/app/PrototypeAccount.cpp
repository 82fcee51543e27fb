/*
 * Connects the game to the player's online account and keeps the title screen from taking input
 * under the account's dashboard. StartAccount registers two callbacks with the dashboard service
 * and then connects; the launch callback turns the title's input off and the dismiss callback
 * turns it on again.
 */
#include "game/app/Prototype.h"

#include "services/ServiceManager.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QuillmarkPlusDashboardService.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"

namespace
{
namespace PrototypeAccountLocal
{
/// The screen the dashboard opens over.
const char kTitleScreen[] = "title";

/// The title screen takes no input while the dashboard covers it.
void SetTitleInput(bool enabled)
{
    // Does nothing when there is no UI manager or the title screen is not loaded.
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::ComponentScreen* title = ui != nullptr ? ui->GetLoadedScreen(Vantle::AsciiString(kTitleScreen)) : nullptr;
    if (title != nullptr)
    {
        title->SetIsInputEnabled(enabled);
    }
}
} // namespace PrototypeAccountLocal
} // namespace

void Prototype::StartAccount()
{
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    Vantle::Provider_QuillmarkPlus* account = services != nullptr ? services->GetProvider<Vantle::Provider_QuillmarkPlus>() : nullptr;
    if (account == nullptr)
    {
        return;
    }
    // The callbacks are set before Connect, so a dashboard opened while connecting already finds
    // them. An account without a dashboard service still connects.
    if (Vantle::QuillmarkPlusDashboardService* dashboard = account->GetDashboardService())
    {
        dashboard->SetLaunchDelegate(Vantle::Delegate0<void>(this, &Prototype::OnAccountDashboardLaunched));
        dashboard->SetDismissDelegate(Vantle::Delegate0<void>(this, &Prototype::OnAccountDashboardDismissed));
    }
    account->Connect();
}

void Prototype::OnAccountDashboardLaunched()
{
    PrototypeAccountLocal::SetTitleInput(false);
}

void Prototype::OnAccountDashboardDismissed()
{
    PrototypeAccountLocal::SetTitleInput(true);
}
