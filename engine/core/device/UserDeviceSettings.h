#pragma once

#include <json/value.h>

namespace Vantle
{

// The per-device settings document: one JSON object whose members are named
// settings groups, kept in "VantleUserDeviceSettings.json" and rewritten
// whenever a group changes. Main thread only.
class UserDeviceSettings
{
public:
    // Made on first use, destroyed at exit.
    static UserDeviceSettings* GetInstance();

    UserDeviceSettings();

    UserDeviceSettings(UserDeviceSettings const&) = delete;
    UserDeviceSettings& operator=(UserDeviceSettings const&) = delete;

    // Reads the file through the file manager (any file system). A file that
    // is missing, malformed or not a JSON object leaves the settings as they
    // were; the file itself is left alone until the next change replaces it.
    void LoadSettings();
    // The named group, or a null value when there is none.
    Json::Value const& GetSettings(char const* group) const;
    // Replaces the whole group and saves when the value differs; an equal
    // value writes nothing.
    void SetSettings(char const* group, Json::Value const& value);
    // Writes the document as indented JSON; false when the file cannot be
    // opened or written.
    bool SaveSettings() const;

    bool IsLoaded() const { return m_loaded; }
    // Forgets the document (null, not loaded) without touching the file, so
    // a fresh start can load from another save folder.
    void Unload();

private:
    bool m_loaded;
    // Null until a document was loaded or a group was set; otherwise an object.
    Json::Value m_root;
};

}  // namespace Vantle
