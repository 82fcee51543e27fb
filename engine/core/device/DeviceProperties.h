#pragma once

#include "core/base/Delegate.h"
#include "core/base/EventListenerList.h"
#include "core/base/Types.h"

#include <map>
#include <string>
#include <vector>

namespace Json
{
class Value;
}

namespace Vantle
{

// What the engine knows about the device: text values by property name, each
// with its own change listeners. The platform subclass fills the table when
// it is made; the display language chosen by the player is the one value
// kept in the device settings file. Main thread only.
class DeviceProperties
{
public:
    // Ids are stable: they are the numbers other code and data use.
    enum DevicePropertyName : u32
    {
        EX_DEVICE_ID = 0,
        DEVICE_ID = 1,
        DEVICE_NAME = 2,
        MODEL_NUMBER = 3,
        OS_VERSION = 4,
        ACCOUNT_EMAILS = 5,
        GOOGLE_ACCOUNT = 6,
        TOUCH_SCREEN_CAPS = 7,
        // The display language, a language tag such as "en-GB".
        LANGUAGE = 8,
        PACKAGE_NAME = 9,
        PACKAGE_VERSION = 10,
        PACKAGE_VERSION_SHORT = 11,
        DEVICE_MODEL = 12,
        DEVICE_MANUFACTURER = 13,
        COUNTRY = 14,
        WIFI_CAPS = 15,
        SOCIAL_PREFERRED_PROVIDER = 16,
        DEVICE_CATEGORY = 17,
        LOCALE = 18,
        IDFA = 19,
        ANDROID_ID = 20,
        UUID = 21,
        DEVICE_LANGUAGE = 22,
        // Mebibytes, decimal.
        PHYSICAL_MEMORY = 23,
        ADVERTISER_ID = 24,
        SCREEN_DPI = 25,
        DEVICEPROPERTY_COUNT = 26,
    };

    // Called with the property, its old value and its new value.
    typedef Delegate<void(DevicePropertyName, std::string const&, std::string const&)> OnChangeDelegate;

    // The one instance; null until Init installed it. Deleting it clears this.
    static DeviceProperties* m_instance;

    // Creates the platform's table when there is none and makes it the
    // instance; from then on every change is the player's and is saved.
    // Defined by the platform shell (vantle_core_platform), which knows the table.
    static void Init();
    // The property's name, such as "LANGUAGE"; empty for an unknown id.
    static char const* ToString(DevicePropertyName name);

    // Clears m_instance when it points here.
    virtual ~DeviceProperties();

    DeviceProperties(DeviceProperties const&) = delete;
    DeviceProperties& operator=(DeviceProperties const&) = delete;

    // Sets a member named by the property for every non-empty value; does
    // nothing unless json is null or an object.
    virtual void ToJson(Json::Value& json) const;
    // The hardware output volume, 0 (muted) to 1.
    virtual float GetCurrentOutputVolume() const;
    virtual bool AreHeadphonesConnected() const;
    // The numeric text of every IPv4 address of the network interfaces.
    virtual std::vector<std::string> GetNetAdapterAddresses() const;

    // True once a value was set or a listener added or removed for the id,
    // even when the value is empty.
    bool HasProperty(DevicePropertyName name) const;
    // The value, owned by the table and valid until the property changes; null
    // when the property has no entry.
    char const* GetProperty(DevicePropertyName name) const;
    // Stores the value (null counts as empty), calls the property's listeners
    // even when the value did not change, and once the table is installed
    // marks it as the player's and saves the user settings.
    void SetProperty(DevicePropertyName name, char const* value);
    void SetProperty(DevicePropertyName name, std::string const& value);

    void AddOnChangeListener(DevicePropertyName name, OnChangeDelegate const& listener);
    // Removes every equal listener; during a call of the list, once it ends.
    void RemoveOnChangeListener(DevicePropertyName name, OnChangeDelegate const& listener);

    // Stores the player's display language (when set by the player) as the
    // settings group "Vantle::DeviceProperties".
    void SaveUserSettings() const;
    // Takes the saved display language, if any, and tells the LANGUAGE
    // listeners; saves nothing.
    void LoadUserSettings();

protected:
    DeviceProperties();

    // False while the platform constructor fills the table; values set while
    // false are the device's, not the player's, and are never saved.
    bool m_saveOnChange;

private:
    struct Entry
    {
        std::string m_value;
        EventListenerList<DevicePropertyName, std::string const&, std::string const&> m_listeners;
        // Whether the value came from the player (and so belongs in the settings).
        bool m_userSet = false;
    };

    std::map<DevicePropertyName, Entry> m_properties;
};

}  // namespace Vantle
