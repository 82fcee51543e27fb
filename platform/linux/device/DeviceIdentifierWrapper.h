#pragma once

#include <string>

// The persistent device-identifier source. This platform has none, so it
// never answers.
class DeviceIdentifierWrapper
{
public:
    // Whether a persistent identifier was obtained; always false here, with
    // identifier emptied.
    static bool TryGetIdentifier(std::string& identifier);
};
