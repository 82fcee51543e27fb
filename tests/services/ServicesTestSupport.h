/*
 * Supplies the service tests with providers whose behaviour is scripted and with a fixture that
 * isolates the global singletons. SetUp discards the old manager and settings, then mounts two
 * temporary folders; a test may write configuration files and then calls InitialiseManager;
 * TearDown destroys the manager before it unmounts the folders. The providers write to a log owned
 * by the test, which must live longer than they do.
 */
#pragma once

#include "core/device/KeyStore.h"
#include "core/device/UserDeviceSettings.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/text/StringHash.h"
#include "services/ServiceManager.h"
#include "services/interfaces/IProvider.h"
#include "services/interfaces/IProviderBuilder.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A configuration folder and a save folder of their own for each test, mounted through the
// file manager, and a service manager made afresh.
namespace ServicesTestSupport
{
// Used both as the path given to the manager and as the subfolder WriteConfig writes to, so the
// two stay in step.
const char kConfigFolder[] = "Services";

// File systems are mounted under the hash of a name. The name must not be null, because its length
// is measured here.
inline u32 SystemId(const char* name)
{
    return StringHash(name, static_cast<int>(std::strlen(name)));
}

/// A provider made by a test: it runs the given Initialise and records its calls in the log.
class ScriptedProvider : public Vantle::IProvider
{
public:
    // The name is copied, but the log is only borrowed and may be null, in which case nothing is
    // recorded. Without an initialise function, Initialise succeeds.
    ScriptedProvider(Vantle::ServiceManager* manager, const char* name, std::vector<std::string>* log,
                     std::function<bool(ScriptedProvider&)> initialise = nullptr)
        : IProvider(manager), m_name(name), m_log(log), m_initialise(std::move(initialise))
    {
    }
    ~ScriptedProvider() override { Note("delete"); }

    bool Initialise() override
    {
        // Noted before the script runs, so a provider that fails still leaves its "init" entry.
        Note("init");
        return m_initialise ? m_initialise(*this) : true;
    }
    void PostInitialise() override { Note("post"); }
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString(m_name.c_str()); }
    void Update() override
    {
        // Noted before the callback, so anything the callback causes, such as the deletion of
        // another provider, comes after this entry in the log.
        Note("update");
        if (m_onUpdate)
            m_onUpdate();
    }

    std::function<void()> m_onUpdate;
    float m_seenDeltaTime = 0.0f;

private:
    void Note(const char* what)
    {
        if (m_log != nullptr)
            m_log->push_back(m_name + " " + what);
    }

    std::string m_name;
    std::vector<std::string>* m_log;
    std::function<bool(ScriptedProvider&)> m_initialise;
};

/// Makes a scripted provider under a name.
class ScriptedBuilder : public Vantle::IProviderBuilder
{
public:
    ScriptedBuilder(const char* name, std::vector<std::string>* log) : m_name(name), m_log(log) {}
    Vantle::IProvider* Create(Vantle::ServiceManager* manager) const override
    {
        ++m_created;
        // The caller takes ownership of the new provider.
        return new ScriptedProvider(manager, m_name.c_str(), m_log);
    }
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString(m_name.c_str()); }

    // Mutable because Create is const but still has to count its calls.
    mutable int m_created = 0;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

class ServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and the test body is then not run, so no test works
        // without its folders.
        ASSERT_FALSE(m_bundle.Path().empty());
        ASSERT_FALSE(m_save.Path().empty());
        // Whatever an earlier test left in the singletons must go before the key store and the
        // mounts point to the new folders.
        Vantle::ServiceManager::Destroy();
        Vantle::UserDeviceSettings::GetInstance()->Unload();
        Vantle::KeyStore::Initialise(m_save.Path().c_str());
        m_bundleSystem = new Vantle::FileSystem_Direct();
        m_bundleSystem->Initialise(m_bundle.Path().c_str(), true);
        FileManager::GetInstance()->AddSystem(m_bundleSystem, SystemId("iOSBase"), 5);
        m_saveSystem = new Vantle::FileSystem_Direct();
        m_saveSystem->Initialise(m_save.Path().c_str(), false);
        FileManager::GetInstance()->AddSystem(m_saveSystem, SystemId("save"), 2);
    }

    void TearDown() override
    {
        // The manager goes first, so its providers are deleted while the folders are still
        // mounted. The folders themselves are members and are released only after TearDown.
        Vantle::ServiceManager::Destroy();
        FileManager::GetInstance()->RemoveSystem(m_bundleSystem);
        FileManager::GetInstance()->RemoveSystem(m_saveSystem);
        Vantle::UserDeviceSettings::GetInstance()->Unload();
    }

    /// Writes a file of the configuration folder.
    void WriteConfig(const std::string& name, const std::string& text) const
    {
        // Writes directly to the disk folder behind the mount, so a test can replace a file after
        // the manager has been initialised.
        VantleTestSupport::WriteFile(m_bundle / (std::string(kConfigFolder) + "/" + name), text);
    }

    // Fetched anew on each call, because Destroy invalidates earlier pointers and GetInstance
    // makes a new manager when there is none.
    Vantle::ServiceManager* Manager() const { return Vantle::ServiceManager::GetInstance(); }

    /// Initialises the manager on the configuration folder with the game's defines.
    void InitialiseManager(const char* platform = "linux", const char* tablet = "false")
    {
        // Filter values are text, so the tablet flag is passed as the string "true" or "false".
        Vantle::ServiceManager::FilterMap filters;
        filters[Vantle::AsciiString("platform")] = Vantle::AsciiString(platform);
        filters[Vantle::AsciiString("tablet")] = Vantle::AsciiString(tablet);
        Manager()->Initialise(kConfigFolder, "1.0.0", &filters);
    }

    VantleTestSupport::TemporaryFolder m_bundle{"vantle-services-bundle"};
    VantleTestSupport::TemporaryFolder m_save{"vantle-services-save"};
    // Owned by the file manager while mounted.
    Vantle::FileSystem_Direct* m_bundleSystem = nullptr;
    Vantle::FileSystem_Direct* m_saveSystem = nullptr;
};
} // namespace ServicesTestSupport
