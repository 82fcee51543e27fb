#include "ui/callbacks/IUserInterfaceHost.h"

#include <atomic>

namespace
{
namespace UserInterfaceHostLocal
{
// Screens load on worker threads, which reach the host too.
std::atomic<Vantle::QuoinUI::IUserInterfaceHost*> s_host(nullptr);
} // namespace UserInterfaceHostLocal
} // namespace

namespace Vantle
{
namespace QuoinUI
{

void SetUserInterfaceHost(IUserInterfaceHost* host)
{
    UserInterfaceHostLocal::s_host.store(host);
}

IUserInterfaceHost* GetUserInterfaceHost()
{
    return UserInterfaceHostLocal::s_host.load();
}

bool AddUICallbackOrDelete(IUserInterfaceHost* host, std::unique_ptr<UICallback> callback)
{
    if (host == nullptr || !host->AddUICallback(callback.get()))
        return false;
    callback.release();
    return true;
}

} // namespace QuoinUI
} // namespace Vantle
