/*
 * Holds the settings document in m_root and moves it to and from one file. LoadSettings replaces
 * m_root only with a parsed object, GetSettings reads one group, and SetSettings changes one group
 * and writes the whole document through SaveSettings. Nothing loads on demand, so LoadSettings has
 * to run before the first SetSettings for the groups already in the file to survive.
 */
#include "core/device/UserDeviceSettings.h"

#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "core/io/SaveFolderGuard.h"
#include "core/json/JsonParser.h"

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
    // Set before the read, so IsLoaded tells that a load was tried, even when no file was found.
    m_loaded = true;

    auto const readable = [](std::string const& text) {
        Json::Value parsed;
        return JsonParser::Parse(text.data(), text.data() + text.size(), parsed) && parsed.isObject();
    };
    // An unreadable file is kept aside by the guard (its backup read instead, when good); the
    // settings then keep what they had.
    std::string text;
    SaveFolderGuard::LOAD_RESULT const result =
        SaveFolderGuard::GetInstance().LoadNamed(UserDeviceSettingsLocal::kSettingsFileName, 0, readable, text);
    if (result != SaveFolderGuard::LOAD_RESULT_READ && result != SaveFolderGuard::LOAD_RESULT_BACKUP)
        return;
    Json::Value parsed;
    // The guard's check parsed into a local of its own, so the text is parsed again here.
    if (JsonParser::Parse(text.data(), text.data() + text.size(), parsed) && parsed.isObject())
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
    // An absent group reads as null, so setting null on it also returns here without adding a
    // member.
    if (GetSettings(group) == value)
        return;
    // Turns a null m_root into an object on the first group.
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
