/*
 * Opens web addresses by passing them to the shared UrlOpener.
 */
#include "core/Web.h"

#include "platform/web/UrlOpener.h"

namespace Vantle
{

void Web::OpenUrl(char const* url)
{
    UrlOpener::GetInstance().Open(url);
}

} // namespace Vantle
