/*
 * Checks how facts about the machine become the device property table, and how the language
 * property is saved and loaded again. Most tests build a properties object from fixed sample
 * facts, changing one field where a rule depends on it, so the results do not vary with the host.
 * The start-up tests go through the installed instance instead, and work with a settings file in
 * the fixture's folder. Reading the real system is checked for package values from a property list
 * and otherwise just for plausible results.
 */
#include "platform/linux/device/DeviceProperties_Linux.h"

#include "core/device/UserDeviceSettings.h"
#include "platform/linux/device/DeviceIdentifierWrapper.h"
#include "support/DeviceSettingsTestSupport.h"
#include "support/FileFixture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace DevicePropertiesLinuxTestLocal
{
using Vantle::DeviceProperties;
using Vantle::DeviceProperties_Linux;

// The factors are 64-bit because products such as 64 * kGibibyte do not fit in 32 bits.
const u64 kGibibyte = 1024ull * 1024ull * 1024ull;

// Leaves the external device identifier and the tablet flag at their defaults; tests that need
// them set them on their own copy.
DeviceProperties_Linux::SystemFacts SampleFacts()
{
    DeviceProperties_Linux::SystemFacts facts;
    facts.m_osVersion = "12";
    facts.m_deviceName = "workbench";
    facts.m_deviceModel = "x86_64";
    facts.m_manufacturer = "Maker Inc.";
    facts.m_packageName = "com.example.game";
    facts.m_packageVersion = "1.6.9.1";
    facts.m_packageVersionShort = "1.6";
    facts.m_localeName = "pt_BR.UTF-8";
    facts.m_physicalMemoryBytes = 3 * kGibibyte;
    return facts;
}

class DevicePropertiesLinuxTest : public DeviceSettingsTestSupport::SaveFolderTest
{
protected:
    void TearDown() override
    {
        // Runs before the base class tears down. Deleting a null pointer does nothing, so tests
        // that installed no instance can share this step.
        delete DeviceProperties::m_instance;
        DeviceSettingsTestSupport::SaveFolderTest::TearDown();
    }
};

TEST_F(DevicePropertiesLinuxTest, TableIsFilledFromTheFacts)
{
    struct Expected
    {
        DeviceProperties::DevicePropertyName name;
        char const* value;
    };
    // Four entries come from the one locale name pt_BR.UTF-8: the encoding is dropped, the region
    // gives BR, the locale keeps its underscore and the language tags use a hyphen. Memory is 3
    // GiB, so 3 * 1024 = 3072. DEVICE_ID must read as an empty string and not as null, which
    // EXPECT_STREQ tells apart.
    Expected const expected[] = {
        {DeviceProperties::OS_VERSION, "12"},
        {DeviceProperties::DEVICE_NAME, "workbench"},
        {DeviceProperties::DEVICE_MODEL, "x86_64"},
        {DeviceProperties::DEVICE_MANUFACTURER, "Maker Inc."},
        {DeviceProperties::PACKAGE_NAME, "com.example.game"},
        {DeviceProperties::PACKAGE_VERSION, "1.6.9.1"},
        {DeviceProperties::PACKAGE_VERSION_SHORT, "1.6"},
        {DeviceProperties::DEVICE_ID, ""},
        {DeviceProperties::COUNTRY, "BR"},
        {DeviceProperties::LOCALE, "pt_BR"},
        {DeviceProperties::LANGUAGE, "pt-BR"},
        {DeviceProperties::DEVICE_LANGUAGE, "pt-BR"},
        {DeviceProperties::PHYSICAL_MEMORY, "3072"},
        {DeviceProperties::DEVICE_CATEGORY, "phone"},
    };
    DeviceProperties_Linux const properties(SampleFacts());
    for (Expected const& e : expected)
        EXPECT_STREQ(properties.GetProperty(e.name), e.value) << DeviceProperties::ToString(e.name);

    // The sample facts give no value for these, so the table must report them as absent.
    // EX_DEVICE_ID is among them because the external identifier is empty here.
    DeviceProperties::DevicePropertyName const neverSet[] = {
        DeviceProperties::EX_DEVICE_ID, DeviceProperties::MODEL_NUMBER, DeviceProperties::IDFA,
        DeviceProperties::ADVERTISER_ID, DeviceProperties::SCREEN_DPI, DeviceProperties::UUID,
    };
    for (DeviceProperties::DevicePropertyName name : neverSet)
        EXPECT_FALSE(properties.HasProperty(name)) << DeviceProperties::ToString(name);
}

TEST_F(DevicePropertiesLinuxTest, ExternalIdOnlyWhenTheSourceAnswered)
{
    DeviceProperties_Linux::SystemFacts facts = SampleFacts();
    facts.m_externalDeviceId = "persistent";
    DeviceProperties_Linux const properties(facts);
    EXPECT_STREQ(properties.GetProperty(DeviceProperties::EX_DEVICE_ID), "persistent");

    // Starts with text in it to show that a failed lookup also clears the caller's string.
    std::string identifier = "left over";
    EXPECT_FALSE(DeviceIdentifierWrapper::TryGetIdentifier(identifier));
    EXPECT_EQ(identifier, "");
}

TEST_F(DevicePropertiesLinuxTest, DeviceCategory)
{
    struct CategoryCase
    {
        char const* model;
        bool tablet;
        char const* category;
    };
    // The tablet flag outranks the model: iPod5,1 is a pod without it and a tablet with it. The
    // pod match ignores case, as IPOD9 shows, and other models fall back to phone.
    CategoryCase const cases[] = {
        {"x86_64", false, "phone"},  {"iPod5,1", false, "pod"}, {"IPOD9", false, "pod"},
        {"iPod5,1", true, "tablet"}, {"x86_64", true, "tablet"},
    };
    for (CategoryCase const& c : cases)
    {
        DeviceProperties_Linux::SystemFacts facts = SampleFacts();
        facts.m_deviceModel = c.model;
        facts.m_isTablet = c.tablet;
        DeviceProperties_Linux const properties(facts);
        EXPECT_STREQ(properties.GetProperty(DeviceProperties::DEVICE_CATEGORY), c.category) << c.model;
    }
}

TEST_F(DevicePropertiesLinuxTest, MemoryIsWholeMebibytes)
{
    struct MemoryCase
    {
        u64 bytes;
        char const* text;
    };
    // Bytes are divided by 2^20 and the remainder is dropped: one byte short of a mebibyte gives
    // 0, and 5 MiB plus 12345 bytes gives 5. The 64 GiB case gives 65536 and would catch a byte
    // count cut to 32 bits.
    MemoryCase const cases[] = {
        {3 * kGibibyte, "3072"}, {(1u << 20) - 1, "0"}, {(5u << 20) + 12345, "5"}, {0, "0"}, {64 * kGibibyte, "65536"},
    };
    for (MemoryCase const& c : cases)
    {
        DeviceProperties_Linux::SystemFacts facts = SampleFacts();
        facts.m_physicalMemoryBytes = c.bytes;
        DeviceProperties_Linux const properties(facts);
        EXPECT_STREQ(properties.GetProperty(DeviceProperties::PHYSICAL_MEMORY), c.text);
    }
}

TEST_F(DevicePropertiesLinuxTest, FillingTheTableSavesNothing)
{
    DeviceProperties_Linux const properties(SampleFacts());
    EXPECT_FALSE(VantleTestSupport::FileExists(SettingsPath()));
    properties.SaveUserSettings();
    // Values filled in by the constructor do not count as a language choice, so even an explicit
    // save must leave DisplayLanguage null.
    EXPECT_TRUE(Vantle::UserDeviceSettings::GetInstance()->GetSettings("Vantle::DeviceProperties")["DisplayLanguage"].isNull());
}

TEST_F(DevicePropertiesLinuxTest, InitInstallsOnceAndSavesLaterChanges)
{
    DeviceProperties::Init();
    DeviceProperties* const installed = DeviceProperties::m_instance;
    ASSERT_NE(installed, nullptr);
    // A second call must keep the existing object, since pointers to it may already be held.
    DeviceProperties::Init();
    EXPECT_EQ(DeviceProperties::m_instance, installed);
    EXPECT_NE(DeviceProperties::m_instance->GetProperty(DeviceProperties::LANGUAGE), nullptr);
    EXPECT_FALSE(VantleTestSupport::FileExists(SettingsPath()));

    // Setting the language on the installed instance must save it without a separate save call.
    DeviceProperties::m_instance->SetProperty(DeviceProperties::LANGUAGE, "fr-CA");

    // Dropping the settings and loading them again makes the compared value come from the file and
    // not from memory.
    Vantle::UserDeviceSettings::GetInstance()->Unload();
    Vantle::UserDeviceSettings::GetInstance()->LoadSettings();
    EXPECT_EQ(Vantle::UserDeviceSettings::GetInstance()->GetSettings("Vantle::DeviceProperties")["DisplayLanguage"],
              Json::Value("fr-CA"));
}

TEST_F(DevicePropertiesLinuxTest, StartUpTakesTheSavedLanguage)
{
    WriteSettingsFile("{\n\t\"Vantle::DeviceProperties\" : { \"DisplayLanguage\" : \"ar\" }\n}\n");
    // The order matters: the settings must be in memory before LoadUserSettings looks for the
    // language, and Init must have created the instance it is called on. The saved "ar" then
    // replaces the language found at start-up.
    Vantle::UserDeviceSettings::GetInstance()->LoadSettings();
    DeviceProperties::Init();
    DeviceProperties::m_instance->LoadUserSettings();
    EXPECT_STREQ(DeviceProperties::m_instance->GetProperty(DeviceProperties::LANGUAGE), "ar");
}

TEST_F(DevicePropertiesLinuxTest, PackageValuesComeFromTheBundlePropertyList)
{
    // The file must exist before ReadSystemFacts runs, as that call takes no path. The escaped
    // ampersand in the version must arrive decoded.
    VantleTestSupport::WriteFile(m_folder / "Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>CFBundleIdentifier</key>
	<string>com.example.game</string>
	<key>CFBundleShortVersionString</key>
	<string>2.1</string>
	<key>CFBundleVersion</key>
	<string>2.1.0 &amp; more</string>
</dict>
</plist>
)");
    DeviceProperties_Linux::SystemFacts const facts = DeviceProperties_Linux::ReadSystemFacts();
    EXPECT_EQ(facts.m_packageName, "com.example.game");
    EXPECT_EQ(facts.m_packageVersion, "2.1.0 & more");
    EXPECT_EQ(facts.m_packageVersionShort, "2.1");
    // The model, system version and memory size depend on the host, so they are checked for
    // presence and not for exact values.
    EXPECT_FALSE(facts.m_deviceModel.empty());
    EXPECT_FALSE(facts.m_osVersion.empty());
    EXPECT_GT(facts.m_physicalMemoryBytes, 0u);
    EXPECT_TRUE(facts.m_externalDeviceId.empty());
}

TEST(DevicePropertiesLinuxParsing, OsReleaseVersion)
{
    struct ReleaseCase
    {
        char const* text;
        char const* version;
    };
    // The key must start its line, so PRETTY_VERSION_ID does not match. Single or double quotes
    // are removed as a pair, which leaves a lone quote as the value. The last line needs no
    // newline, and text without the key gives an empty version.
    ReleaseCase const cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\n", "12"},
        {"VERSION_ID=22.04", "22.04"},
        {"VERSION_ID='3.18'\n", "3.18"},
        {"NAME=Debian\nPRETTY_VERSION_ID=9\n", ""},
        {"VERSION_ID=\"", "\""},
        {"", ""},
    };
    for (ReleaseCase const& c : cases)
        EXPECT_EQ(DeviceProperties_Linux::VersionFromOsRelease(c.text), c.version) << c.text;
}

TEST(DevicePropertiesLinuxNetwork, AddressesAreDottedQuads)
{
    DeviceProperties_Linux const properties{DeviceProperties_Linux::SystemFacts()};
    // A host that reports no addresses passes without a check. For the others, inet_pton returns 1
    // just for valid dotted IPv4 text.
    for (std::string const& address : properties.GetNetAdapterAddresses())
    {
        in_addr parsed{};
        EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
    }
}
}  // namespace DevicePropertiesLinuxTestLocal
