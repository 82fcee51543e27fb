/*
 * Reports that no device identifier is available and empties the output.
 */
#include "core/platform/DeviceIdentifierWrapper.h"

bool DeviceIdentifierWrapper::TryGetIdentifier(std::string& identifier)
{
    identifier.clear();
    return false;
}
