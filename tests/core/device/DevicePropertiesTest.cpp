/*
 * Checks a table of device properties held as text, its change listeners, and the one value it
 * keeps between runs, the language. Setting a property stores the text and then calls that
 * property's listeners; with saving on, a changed language also goes through the
 * UserDeviceSettings singleton to the settings file. LoadUserSettings goes the other way and puts
 * a saved language over the one already set. The tests watch listeners through ChangeRecorder, and
 * watch for unwanted writes by putting marker text in the file and reading it back.
 */
#include "core/device/DeviceProperties.h"

#include "core/device/UserDeviceSettings.h"
#include "support/DeviceSettingsTestSupport.h"
#include "support/FileFixture.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstring>
#include <string>
#include <vector>

namespace DevicePropertiesTestLocal
{
using Vantle::DeviceProperties;

// A table with the base answers; installed means "after start-up", when
// every change is the player's and is saved.
class TestDeviceProperties : public DeviceProperties
{
public:
    // Sets the flag directly, so a test can choose between start-up behaviour and saving without
    // installing a global instance.
    explicit TestDeviceProperties(bool installed) { m_saveOnChange = installed; }
};

// Holds copies, because the listener receives references that need not outlast the call.
struct Change
{
    DeviceProperties::DevicePropertyName name;
    std::string oldValue;
    std::string newValue;
};

// Keeps the changes in the order they were heard. The delegate binds this object's address, so a
// recorder must stay in place while a property it listens to can still be set.
class ChangeRecorder
{
public:
    void OnChange(DeviceProperties::DevicePropertyName name, std::string const& oldValue, std::string const& newValue)
    {
        m_changes.push_back(Change{name, oldValue, newValue});
    }
    // Makes a new delegate at each call. Removing a listener with a second one works because
    // delegates bound to the same object and method count as equal.
    DeviceProperties::OnChangeDelegate Delegate() { return DeviceProperties::OnChangeDelegate(this, &ChangeRecorder::OnChange); }

    std::vector<Change> m_changes;
};

class DevicePropertiesTest : public DeviceSettingsTestSupport::SaveFolderTest
{
protected:
    // Reads the group that the singleton holds in memory, not the file. A test that wants to prove
    // what is on disk has to unload and load the settings first.
    Json::Value SavedGroup()
    {
        return Vantle::UserDeviceSettings::GetInstance()->GetSettings("Vantle::DeviceProperties");
    }
};

TEST(DevicePropertiesNames, EveryIdHasItsText)
{
    struct NameCase
    {
        u32 id;
        char const* text;
    };
    // The ids are written as plain numbers, so reordering the enum fails here even if its names
    // still match. Ids past the last one, 26 and 1000, must give an empty text and not null.
    NameCase const cases[] = {
        {0, "EX_DEVICE_ID"},        {1, "DEVICE_ID"},           {2, "DEVICE_NAME"},
        {3, "MODEL_NUMBER"},        {4, "OS_VERSION"},          {5, "ACCOUNT_EMAILS"},
        {6, "GOOGLE_ACCOUNT"},      {7, "TOUCH_SCREEN_CAPS"},   {8, "LANGUAGE"},
        {9, "PACKAGE_NAME"},        {10, "PACKAGE_VERSION"},    {11, "PACKAGE_VERSION_SHORT"},
        {12, "DEVICE_MODEL"},       {13, "DEVICE_MANUFACTURER"}, {14, "COUNTRY"},
        {15, "WIFI_CAPS"},          {16, "SOCIAL_PREFERRED_PROVIDER"}, {17, "DEVICE_CATEGORY"},
        {18, "LOCALE"},             {19, "IDFA"},               {20, "ANDROID_ID"},
        {21, "UUID"},               {22, "DEVICE_LANGUAGE"},    {23, "PHYSICAL_MEMORY"},
        {24, "ADVERTISER_ID"},      {25, "SCREEN_DPI"},         {26, ""},
        {1000, ""},
    };
    for (NameCase const& c : cases)
        EXPECT_STREQ(DeviceProperties::ToString(static_cast<DeviceProperties::DevicePropertyName>(c.id)), c.text)
            << c.id;
    EXPECT_EQ(DeviceProperties::LANGUAGE, 8u);
    EXPECT_EQ(DeviceProperties::SCREEN_DPI, 25u);
}

TEST_F(DevicePropertiesTest, UnsetPropertyHasNoEntryAndReadsNull)
{
    TestDeviceProperties properties(false);
    EXPECT_FALSE(properties.HasProperty(DeviceProperties::MODEL_NUMBER));
    // Null means that there is no entry at all; an entry without a value reads as an empty text.
    EXPECT_EQ(properties.GetProperty(DeviceProperties::MODEL_NUMBER), nullptr);
}

TEST_F(DevicePropertiesTest, NullAndEmptyValuesStillMakeAnEntry)
{
    TestDeviceProperties properties(false);
    // A null text is stored as an empty one, so the property exists from here on and reading it no
    // longer gives null.
    properties.SetProperty(DeviceProperties::DEVICE_ID, static_cast<char const*>(nullptr));
    ASSERT_TRUE(properties.HasProperty(DeviceProperties::DEVICE_ID));
    EXPECT_STREQ(properties.GetProperty(DeviceProperties::DEVICE_ID), "");

    properties.SetProperty(DeviceProperties::OS_VERSION, std::string("12"));
    EXPECT_STREQ(properties.GetProperty(DeviceProperties::OS_VERSION), "12");
}

TEST_F(DevicePropertiesTest, AddingOrRemovingAListenerMakesAnEmptyEntry)
{
    TestDeviceProperties properties(false);
    ChangeRecorder recorder;
    properties.AddOnChangeListener(DeviceProperties::MODEL_NUMBER, recorder.Delegate());
    EXPECT_TRUE(properties.HasProperty(DeviceProperties::MODEL_NUMBER));
    EXPECT_STREQ(properties.GetProperty(DeviceProperties::MODEL_NUMBER), "");

    // This listener was never added, yet removing it still makes the entry. HasProperty therefore
    // does not prove that somebody set a value.
    properties.RemoveOnChangeListener(DeviceProperties::SCREEN_DPI, recorder.Delegate());
    EXPECT_TRUE(properties.HasProperty(DeviceProperties::SCREEN_DPI));
}

TEST_F(DevicePropertiesTest, ListenersHearEverySetOfTheirPropertyOnly)
{
    TestDeviceProperties properties(false);
    ChangeRecorder recorder;
    properties.AddOnChangeListener(DeviceProperties::LANGUAGE, recorder.Delegate());

    properties.SetProperty(DeviceProperties::LANGUAGE, "en-GB");
    // Setting an equal value is still reported, with the same text as old and new. The country has
    // no listener here and "fr" comes after the removal, so two changes are recorded out of four
    // sets.
    properties.SetProperty(DeviceProperties::LANGUAGE, "en-GB");
    properties.SetProperty(DeviceProperties::COUNTRY, "GB");
    properties.RemoveOnChangeListener(DeviceProperties::LANGUAGE, recorder.Delegate());
    properties.SetProperty(DeviceProperties::LANGUAGE, "fr");

    ASSERT_EQ(recorder.m_changes.size(), 2u);
    EXPECT_EQ(recorder.m_changes[0].name, DeviceProperties::LANGUAGE);
    EXPECT_EQ(recorder.m_changes[0].oldValue, "");
    EXPECT_EQ(recorder.m_changes[0].newValue, "en-GB");
    EXPECT_EQ(recorder.m_changes[1].oldValue, "en-GB");
    EXPECT_EQ(recorder.m_changes[1].newValue, "en-GB");
}

TEST_F(DevicePropertiesTest, ListenerSettingTheSamePropertyAgainSeesConsistentValues)
{
    TestDeviceProperties properties(false);
    std::vector<std::string> seen;
    // Sets the property again from inside its own notification. The test on "first" ends the
    // recursion after one nested call, and the pair is recorded before that call so that the outer
    // change comes first in the list.
    DeviceProperties::OnChangeDelegate listener(
        [&](DeviceProperties::DevicePropertyName name, std::string const& oldValue, std::string const& newValue) {
            seen.push_back(oldValue + ">" + newValue);
            if (newValue == "first")
                properties.SetProperty(name, "second");
        });
    properties.AddOnChangeListener(DeviceProperties::LANGUAGE, listener);

    properties.SetProperty(DeviceProperties::LANGUAGE, "first");

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], ">first");
    // The nested set sees "first" as the old value, which shows that the value is stored before
    // the listeners are called.
    EXPECT_EQ(seen[1], "first>second");
    EXPECT_STREQ(properties.GetProperty(DeviceProperties::LANGUAGE), "second");
}

TEST_F(DevicePropertiesTest, ValuesSetBeforeInstallationAreNeverSaved)
{
    TestDeviceProperties properties(false);
    properties.SetProperty(DeviceProperties::LANGUAGE, "de");
    EXPECT_FALSE(VantleTestSupport::FileExists(SettingsPath()));

    properties.SaveUserSettings();
    // Even an explicit save leaves the language out, since it was set before installation and is
    // not the player's choice. The group is written as an empty object, which differs from the
    // null of a missing group.
    EXPECT_EQ(SavedGroup(), Json::Value(Json::objectValue));
}

TEST_F(DevicePropertiesTest, LanguageSetAfterInstallationIsSaved)
{
    TestDeviceProperties properties(true);
    properties.SetProperty(DeviceProperties::LANGUAGE, "pt-BR");

    // Dropping the settings held in memory and loading again makes the group below come from the
    // file.
    Vantle::UserDeviceSettings::GetInstance()->Unload();
    Vantle::UserDeviceSettings::GetInstance()->LoadSettings();
    Json::Value expected(Json::objectValue);
    // The saved key is its own name and not the property's text, "LANGUAGE".
    expected["DisplayLanguage"] = "pt-BR";
    EXPECT_EQ(SavedGroup(), expected);
}

TEST_F(DevicePropertiesTest, SameLanguageAgainCallsListenersButWritesNothing)
{
    TestDeviceProperties properties(true);
    ChangeRecorder recorder;
    properties.AddOnChangeListener(DeviceProperties::LANGUAGE, recorder.Delegate());
    properties.SetProperty(DeviceProperties::LANGUAGE, "fr");
    // Replaces the file while the singleton still holds "fr" in memory. If the next set wrote
    // anything, the marker would be gone.
    WriteSettingsFile("marker");

    properties.SetProperty(DeviceProperties::LANGUAGE, "fr");

    EXPECT_EQ(recorder.m_changes.size(), 2u);
    EXPECT_EQ(ReadSettingsFile(), "marker");
}

TEST_F(DevicePropertiesTest, OnlyTheLanguageIsWritten)
{
    TestDeviceProperties properties(true);
    properties.SetProperty(DeviceProperties::LANGUAGE, "ja");
    // Saving is on for this property as well, but its value must not show up in the saved group.
    properties.SetProperty(DeviceProperties::DEVICE_ID, "hdid-1");
    Json::Value expected(Json::objectValue);
    expected["DisplayLanguage"] = "ja";
    EXPECT_EQ(SavedGroup(), expected);
}

TEST_F(DevicePropertiesTest, SavedLanguageReplacesTheDeviceLanguageWithoutSaving)
{
    WriteSettingsFile("{ \"Vantle::DeviceProperties\": { \"DisplayLanguage\": \"zh-Hans-CN\" } }");
    // The singleton has to read the file before LoadUserSettings, which takes the language from
    // the settings already held.
    Vantle::UserDeviceSettings::GetInstance()->LoadSettings();
    TestDeviceProperties properties(false);
    properties.SetProperty(DeviceProperties::LANGUAGE, "en-GB");
    ChangeRecorder recorder;
    properties.AddOnChangeListener(DeviceProperties::LANGUAGE, recorder.Delegate());
    // Put in place after the file was read, so a save caused by loading the language would
    // overwrite it.
    WriteSettingsFile("marker");

    properties.LoadUserSettings();

    EXPECT_STREQ(properties.GetProperty(DeviceProperties::LANGUAGE), "zh-Hans-CN");
    ASSERT_EQ(recorder.m_changes.size(), 1u);
    EXPECT_EQ(recorder.m_changes[0].name, DeviceProperties::LANGUAGE);
    EXPECT_EQ(recorder.m_changes[0].oldValue, "en-GB");
    EXPECT_EQ(recorder.m_changes[0].newValue, "zh-Hans-CN");
    EXPECT_EQ(ReadSettingsFile(), "marker");

    // Loaded from the player's settings, so it is saved with the next change.
    properties.SaveUserSettings();
    EXPECT_EQ(SavedGroup()["DisplayLanguage"], Json::Value("zh-Hans-CN"));
}

TEST_F(DevicePropertiesTest, SettingsWithoutATextLanguageChangeNothing)
{
    // These cover a missing group, a group that is a number or an array, a language that is a
    // number or null, and a file that does not parse. In each case the language already set must
    // stay and no listener may be called.
    char const* const documents[] = {
        "{}",
        "{ \"Vantle::DeviceProperties\": 7 }",
        "{ \"Vantle::DeviceProperties\": [ \"fr\" ] }",
        "{ \"Vantle::DeviceProperties\": { \"DisplayLanguage\": 3 } }",
        "{ \"Vantle::DeviceProperties\": { \"DisplayLanguage\": null } }",
        "not json",
    };
    for (char const* document : documents)
    {
        SCOPED_TRACE(document);
        // A file that does not parse leaves the held settings as they are, so without this the
        // last case would run on the previous document's settings.
        Vantle::UserDeviceSettings::GetInstance()->Unload();
        WriteSettingsFile(document);
        Vantle::UserDeviceSettings::GetInstance()->LoadSettings();
        TestDeviceProperties properties(false);
        properties.SetProperty(DeviceProperties::LANGUAGE, "en");
        ChangeRecorder recorder;
        properties.AddOnChangeListener(DeviceProperties::LANGUAGE, recorder.Delegate());

        properties.LoadUserSettings();

        EXPECT_STREQ(properties.GetProperty(DeviceProperties::LANGUAGE), "en");
        EXPECT_TRUE(recorder.m_changes.empty());
    }
}

TEST_F(DevicePropertiesTest, ToJsonLeavesOutEmptyAndUnsetProperties)
{
    TestDeviceProperties properties(false);
    properties.SetProperty(DeviceProperties::DEVICE_ID, "");
    properties.SetProperty(DeviceProperties::OS_VERSION, "12");
    properties.SetProperty(DeviceProperties::PHYSICAL_MEMORY, "3072");
    ChangeRecorder recorder;
    // Adding the listener makes an empty entry for the model number. Together with the device id
    // set to "" this covers both ways to get an empty value, and both must be left out.
    properties.AddOnChangeListener(DeviceProperties::MODEL_NUMBER, recorder.Delegate());

    Json::Value json;
    properties.ToJson(json);

    Json::Value expected(Json::objectValue);
    expected["OS_VERSION"] = "12";
    expected["PHYSICAL_MEMORY"] = "3072";
    EXPECT_EQ(json, expected);

    // A null value is turned into an object, as above, but a value of another type is left as it
    // was.
    Json::Value notAnObject(5);
    properties.ToJson(notAnObject);
    EXPECT_EQ(notAnObject, Json::Value(5));
}

TEST_F(DevicePropertiesTest, BaseHardwareAnswers)
{
    TestDeviceProperties properties(false);
    // These are the answers of the base class, which a platform's class can replace: silence, no
    // headphones and no adapters.
    EXPECT_EQ(properties.GetCurrentOutputVolume(), 0.0f);
    EXPECT_FALSE(properties.AreHeadphonesConnected());
    EXPECT_TRUE(properties.GetNetAdapterAddresses().empty());
}

TEST_F(DevicePropertiesTest, DestroyingTheInstanceClearsTheGlobal)
{
    TestDeviceProperties* properties = new TestDeviceProperties(true);
    // Installed by hand, so the destructor has to clear the pointer; otherwise it would still
    // point to the deleted object.
    DeviceProperties::m_instance = properties;
    delete properties;
    EXPECT_EQ(DeviceProperties::m_instance, nullptr);
}
}  // namespace DevicePropertiesTestLocal
