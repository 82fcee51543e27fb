#pragma once

namespace Vantle
{
namespace Web
{

/// Hands the link to the platform, which opens it in the system browser or
/// the application registered for its scheme. Nothing is reported back; a
/// link the platform cannot open is ignored.
void OpenUrl(char const* url);

} // namespace Web
} // namespace Vantle
