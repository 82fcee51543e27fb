#include "ui/input/HandleOpenURL.h"

namespace Vantle
{

std::string HandleOpenURL::s_url;
std::string HandleOpenURL::s_sourceApp;
std::vector<HandleOpenURL::Callback> HandleOpenURL::s_callbacks;
bool HandleOpenURL::s_hasNotified = false;

void HandleOpenURL::NotifyOfOpen()
{
    s_hasNotified = true;
    if (s_url.empty())
    {
        return;
    }
    // A callback may add callbacks or set a new link: walk a copy and keep the link for it.
    const std::string url = s_url;
    const std::vector<Callback> callbacks = s_callbacks;
    for (Callback const& callback : callbacks)
    {
        if (!callback.IsEmpty())
        {
            callback(url.c_str());
        }
    }
    s_url.clear();
}

} // namespace Vantle
