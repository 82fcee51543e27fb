#include "core/device/UserDeviceSettings.h"

#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "core/json/JsonParser.h"
#include "core/text/DebugPrint.h"

#include <json/writer.h>

#include <memory>
#include <string>

namespace
{
namespace UserDeviceSettingsLocal
{
const char kSettingsFileName[] = "VantleUserDeviceSettings.json";
}  // namespace UserDeviceSettingsLocal
}  // namespace

namespace Vantle
{

UserDeviceSettings* UserDeviceSettings::GetInstance()
{
    static UserDeviceSettings s_instance;
    return &s_instance;
}

UserDeviceSettings::UserDeviceSettings()
    : m_loaded(false)
{
}

void UserDeviceSettings::LoadSettings()
{
    m_loaded = true;

    File file(UserDeviceSettingsLocal::kSettingsFileName, FileOpenMode::FILEOPENMODE_READ, 0);
    if (!file.Load(nullptr, 0) || file.Data() == nullptr)
        return;

    char const* begin = static_cast<char const*>(file.Data());
    Json::Value parsed;
    if (!JsonParser::Parse(begin, begin + file.Size(), parsed) || !parsed.isObject())
    {
        // Keep what we had; the unreadable file stays on disk until a change
        // writes a good one over it.
        DebugPrint("UserDeviceSettings: ignoring unreadable %s\n", UserDeviceSettingsLocal::kSettingsFileName);
        return;
    }
    m_root.swap(parsed);
}

Json::Value const& UserDeviceSettings::GetSettings(char const* group) const
{
    if (group == nullptr || !m_root.isObject())
        return Json::Value::nullSingleton();
    return m_root[group];
}

void UserDeviceSettings::SetSettings(char const* group, Json::Value const& value)
{
    if (group == nullptr)
        return;
    if (GetSettings(group) == value)
        return;
    m_root[group] = value;
    SaveSettings();
}

bool UserDeviceSettings::SaveSettings() const
{
    File file(UserDeviceSettingsLocal::kSettingsFileName, FileOpenMode::FILEOPENMODE_CREATE, 0);
    if (!file.Open())
        return false;

    Json::StreamWriterBuilder builder;
    builder["indentation"] = "\t";
    std::string const text = Json::writeString(builder, m_root);
    bool const written = file.Write(text.data(), static_cast<unsigned int>(text.size()));
    file.Close();
    return written;
}

void UserDeviceSettings::Unload()
{
    m_loaded = false;
    m_root = Json::Value();
}

}  // namespace Vantle
