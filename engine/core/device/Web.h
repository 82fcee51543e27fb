#pragma once

#include <string>

namespace Vantle
{
namespace Web
{

/// Hands the link to the platform, which opens it in the system browser or
/// the application registered for its scheme. A link the platform cannot
/// open is kept for `TakeFailedUrl`, now or once the opener has given up.
void OpenUrl(char const* url);

/// Takes the oldest link that could not be opened, so that the player is told
/// on screen; false when there is none. Main thread.
bool TakeFailedUrl(std::string& url);

} // namespace Web
} // namespace Vantle
