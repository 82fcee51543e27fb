/*
 * Keeps device properties as text in a map, tells listeners when one is set, and carries the
 * display language over between runs through UserDeviceSettings. SetProperty stores the value,
 * dispatches to that property's listeners and, while m_saveOnChange is on, saves. LoadUserSettings
 * brings the saved language back and notifies in the same way. An entry holds value, listeners and
 * a user-set mark together, so registering a listener creates an entry whose value is still empty.
 */
#include "core/device/DeviceProperties.h"

#include "core/device/UserDeviceSettings.h"

#include <json/value.h>

namespace
{
namespace DevicePropertiesLocal
{
const char kSettingsGroup[] = "Vantle::DeviceProperties";
const char kDisplayLanguageKey[] = "DisplayLanguage";

// Indexed by DevicePropertyName.
const char* const kPropertyNames[] = {
    "EX_DEVICE_ID",
    "DEVICE_ID",
    "DEVICE_NAME",
    "MODEL_NUMBER",
    "OS_VERSION",
    "ACCOUNT_EMAILS",
    "GOOGLE_ACCOUNT",
    "TOUCH_SCREEN_CAPS",
    "LANGUAGE",
    "PACKAGE_NAME",
    "PACKAGE_VERSION",
    "PACKAGE_VERSION_SHORT",
    "DEVICE_MODEL",
    "DEVICE_MANUFACTURER",
    "COUNTRY",
    "WIFI_CAPS",
    "SOCIAL_PREFERRED_PROVIDER",
    "DEVICE_CATEGORY",
    "LOCALE",
    "IDFA",
    "ANDROID_ID",
    "UUID",
    "DEVICE_LANGUAGE",
    "PHYSICAL_MEMORY",
    "ADVERTISER_ID",
    "SCREEN_DPI",
};
// Checks the number of names, not their order: a property inserted in the middle of the enum needs
// its name at the same place here.
static_assert(sizeof(kPropertyNames) / sizeof(kPropertyNames[0]) == Vantle::DeviceProperties::DEVICEPROPERTY_COUNT,
              "one name per property");
}  // namespace DevicePropertiesLocal
}  // namespace

namespace Vantle
{

DeviceProperties* DeviceProperties::m_instance = nullptr;

char const* DeviceProperties::ToString(DevicePropertyName name)
{
    if (name >= DEVICEPROPERTY_COUNT)
        return "";
    return DevicePropertiesLocal::kPropertyNames[name];
}

DeviceProperties::DeviceProperties()
    : m_saveOnChange(false)
{
}

DeviceProperties::~DeviceProperties()
{
    // Clears the pointer only if it refers to this object, so destroying another instance leaves
    // the current one registered.
    if (m_instance == this)
        m_instance = nullptr;
}

void DeviceProperties::ToJson(Json::Value& json) const
{
    // A null value turns into an object on the first write below; other types cannot take named
    // members. If there is nothing to write, null stays null.
    if (!json.isNull() && !json.isObject())
        return;
    for (auto const& [name, entry] : m_properties)
    {
        char const* text = ToString(name);
        // Entries that exist only for their listeners have an empty value and are left out.
        if (entry.m_value.empty() || text[0] == '\0')
            continue;
        json[text] = entry.m_value;
    }
}

float DeviceProperties::GetCurrentOutputVolume() const
{
    return 0.0f;
}

bool DeviceProperties::AreHeadphonesConnected() const
{
    return false;
}

std::vector<std::string> DeviceProperties::GetNetAdapterAddresses() const
{
    return std::vector<std::string>();
}

bool DeviceProperties::HasProperty(DevicePropertyName name) const
{
    return m_properties.find(name) != m_properties.end();
}

// Null means there is no entry, while an entry made by a listener alone gives "". The pointer
// leads into the stored string, so setting the same property again can invalidate it.
char const* DeviceProperties::GetProperty(DevicePropertyName name) const
{
    auto const it = m_properties.find(name);
    if (it == m_properties.end())
        return nullptr;
    return it->second.m_value.c_str();
}

void DeviceProperties::SetProperty(DevicePropertyName name, char const* value)
{
    SetProperty(name, std::string(value != nullptr ? value : ""));
}

void DeviceProperties::SetProperty(DevicePropertyName name, std::string const& value)
{
    // Map entries never move, so the reference survives listeners that set
    // other properties. The values passed are copies: a listener may set this
    // property again.
    Entry& entry = m_properties[name];
    std::string const oldValue = entry.m_value;
    std::string const newValue = value;
    // Stored before the dispatch, so a listener that calls GetProperty sees the new value. No
    // comparison is made: listeners run even if the value stays the same.
    entry.m_value = newValue;
    entry.m_listeners.Dispatch(name, oldValue, newValue);
    // A value set while saving is off also clears an earlier mark. If "de" was set with saving on
    // and "en" follows with it off, the next save leaves the language out.
    entry.m_userSet = m_saveOnChange;
    if (m_saveOnChange)
        SaveUserSettings();
}

void DeviceProperties::AddOnChangeListener(DevicePropertyName name, OnChangeDelegate const& listener)
{
    m_properties[name].m_listeners.Add(listener);
}

void DeviceProperties::RemoveOnChangeListener(DevicePropertyName name, OnChangeDelegate const& listener)
{
    m_properties[name].m_listeners.Remove(listener);
}

// Only the language is written, whichever property triggered the save, and only if it is marked as
// user-set. Otherwise an empty object is passed on.
void DeviceProperties::SaveUserSettings() const
{
    Json::Value group(Json::objectValue);
    auto const language = m_properties.find(LANGUAGE);
    if (language != m_properties.end() && language->second.m_userSet)
        group[DevicePropertiesLocal::kDisplayLanguageKey] = language->second.m_value;
    UserDeviceSettings::GetInstance()->SetSettings(DevicePropertiesLocal::kSettingsGroup, group);
}

void DeviceProperties::LoadUserSettings()
{
    Json::Value const& group = UserDeviceSettings::GetInstance()->GetSettings(DevicePropertiesLocal::kSettingsGroup);
    // The file may hold anything under our group name; only a text is a language.
    if (!group.isObject())
        return;
    // Reading a missing key through a const value yields null and inserts nothing, so the type
    // check below covers that case too.
    Json::Value const& language = group[DevicePropertiesLocal::kDisplayLanguageKey];
    if (!language.isString())
        return;
    Entry& entry = m_properties[LANGUAGE];
    std::string const oldValue = entry.m_value;
    std::string const newValue = language.asString();
    entry.m_value = newValue;
    // The saved language was the user's choice; without the mark the next save would drop it.
    entry.m_userSet = true;
    entry.m_listeners.Dispatch(LANGUAGE, oldValue, newValue);
}

}  // namespace Vantle
