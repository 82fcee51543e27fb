#pragma once

#include "core/base/Types.h"
#include "core/device/DeviceProperties.h"

#include <string>
#include <vector>

namespace Vantle
{

// The device-property table filled from what this system reports: the
// kernel (uname), /etc/os-release, sysconf, the locale environment and the
// bundle's "Info.plist". Nothing set while filling is the player's.
class DeviceProperties_Linux : public DeviceProperties
{
public:
    // The facts the table is filled from, gathered once.
    struct SystemFacts
    {
        std::string m_osVersion;
        std::string m_deviceName;
        std::string m_deviceModel;
        std::string m_manufacturer;
        std::string m_packageName;
        std::string m_packageVersion;
        std::string m_packageVersionShort;
        // Set only when the persistent-identifier source answered.
        std::string m_externalDeviceId;
        // A POSIX locale name such as "en_GB.UTF-8".
        std::string m_localeName;
        u64 m_physicalMemoryBytes = 0;
        bool m_isTablet = false;
    };

    // Reads the facts from the system; the package values come from
    // "Info.plist" through the file manager, so the bundle's file system
    // must be registered first.
    static SystemFacts ReadSystemFacts();
    // The VERSION_ID of an os-release text, unquoted; empty when absent.
    static std::string VersionFromOsRelease(std::string const& text);

    explicit DeviceProperties_Linux(SystemFacts const& facts);

    std::vector<std::string> GetNetAdapterAddresses() const override;
};

}  // namespace Vantle
