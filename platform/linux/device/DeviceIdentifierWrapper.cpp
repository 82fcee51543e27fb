/*
 * Reports failure and empties the caller's string, so no stale identifier survives.
 */
#include "platform/linux/device/DeviceIdentifierWrapper.h"

bool DeviceIdentifierWrapper::TryGetIdentifier(std::string& identifier)
{
    identifier.clear();
    return false;
}
