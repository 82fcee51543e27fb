// The per-device settings document, read through the file manager as at start-up.
#include "core/device/UserDeviceSettings.h"
#include "fuzz/support/MemoryFiles.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>

namespace
{
namespace SettingsJsonFuzzLocal
{
const char kSettingsFileName[] = "VantleUserDeviceSettings.json";
} // namespace SettingsJsonFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzSupport::MemoryFiles::GetInstance().Put(SettingsJsonFuzzLocal::kSettingsFileName, data, size);
    Vantle::UserDeviceSettings settings;
    settings.LoadSettings();
    Json::Value const& group = settings.GetSettings("Audio");
    if (group.isObject())
    {
        group.getMemberNames();
    }
    return 0;
}
