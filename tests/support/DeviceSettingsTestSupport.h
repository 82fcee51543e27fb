#pragma once

#include "core/device/UserDeviceSettings.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/text/StringHash.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

// A temporary folder mounted as the "save" file system, with the settings
// document forgotten before and after each test.
namespace DeviceSettingsTestSupport
{
const char kSettingsFileName[] = "VantleUserDeviceSettings.json";

class SaveFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        Vantle::UserDeviceSettings::GetInstance()->Unload();
        Mount(m_folder.Path().c_str(), false);
    }

    void TearDown() override
    {
        if (m_system)
            FileManager::GetInstance()->RemoveSystem(m_system);
        Vantle::UserDeviceSettings::GetInstance()->Unload();
    }

    // Replaces the mounted system with one over root.
    void Mount(char const* root, bool readOnly)
    {
        if (m_system)
            FileManager::GetInstance()->RemoveSystem(m_system);
        m_system = new Vantle::FileSystem_Direct();
        m_system->Initialise(root, readOnly);
        FileManager::GetInstance()->AddSystem(m_system, StringHash("save", 4), 0);
    }

    std::string SettingsPath() const { return m_folder / kSettingsFileName; }
    std::string ReadSettingsFile() const { return VantleTestSupport::ReadFile(SettingsPath()); }
    void WriteSettingsFile(std::string const& text) const { VantleTestSupport::WriteFile(SettingsPath(), text); }

    VantleTestSupport::TemporaryFolder m_folder;
    // Owned by the file manager while mounted.
    Vantle::FileSystem_Direct* m_system = nullptr;
};
}  // namespace DeviceSettingsTestSupport
