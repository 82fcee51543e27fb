/*
 * Forwards link opening and failed-link pickup to the process-wide UrlOpener, keeping no state
 * here.
 */
#include "core/device/Web.h"

#include "platform/linux/web/UrlOpener.h"

namespace Vantle
{

void Web::OpenUrl(char const* url)
{
    UrlOpener::GetInstance().Open(url);
}

bool Web::TakeFailedUrl(std::string& url)
{
    return UrlOpener::GetInstance().TakeFailedUrl(url);
}

} // namespace Vantle
