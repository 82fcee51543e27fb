#pragma once

#include "PropertyTestUtil.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/text/StringHash.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <json/value.h>

#include <string>

namespace PropertyFileTestSupport
{

/// The id under which the read-only fixture folder is mounted.
const unsigned kFixtureSystemId = 0x5EED;
const int kSavePriority = 10;
const int kFixturePriority = 5;

/// Mounts a fresh writable folder as the property file system ("assets", searched first) and
/// the authored fixtures (read-only) below it, then starts the property manager.
class PropertyFileTest : public PropertyTestUtil::PropertyTest
{
protected:
    void SetUp() override
    {
        Vantle::FileSystem_Direct* save = new Vantle::FileSystem_Direct();
        save->Initialise(m_folder.Path().c_str(), false);
        m_save = save;
        FileManager::GetInstance()->AddSystem(save, Vantle::AsciiString("assets").Hash(), kSavePriority);
        Vantle::FileSystem_Direct* fixtures = new Vantle::FileSystem_Direct();
        fixtures->Initialise(VANTLE_PROPERTIES_TEST_DATA, true);
        m_fixtures = fixtures;
        FileManager::GetInstance()->AddSystem(fixtures, kFixtureSystemId, kFixturePriority);
        PropertyTest::SetUp();
    }

    void TearDown() override
    {
        PropertyTest::TearDown();
        FileManager::GetInstance()->RemoveSystem(m_save);
        FileManager::GetInstance()->RemoveSystem(m_fixtures);
    }

    /// A property of the named type, set up as code declares it, ready for a file.
    _GamePropertyPtr<GamePropertyContainer> Fresh(char const* type = "TestFileProperties")
    {
        _GamePropertyPtr<GameProperty> created = Manager().CreateGamePropertyOfType(type);
        GamePropertyContainer* container =
            static_cast<GamePropertyContainer*>(GameProperty::TryCastTo(created.Get(), &GamePropertyContainer::TypeInfo));
        if (container != nullptr)
        {
            container->SetupDefaults();
        }
        return _GamePropertyPtr<GamePropertyContainer>(container);
    }

    /// The whole tree as JSON text: every saved property, its type, id, flag and value.
    static std::string JsonOf(GameProperty* property)
    {
        Json::Value value(Json::objectValue);
        property->Write(value);
        return value.toStyledString();
    }

    /// A path inside the writable folder.
    std::string SavePath(std::string const& name) const { return m_folder / name; }
    void WriteSaveFile(std::string const& name, std::string const& contents) const
    {
        VantleTestSupport::WriteFile(SavePath(name), contents);
    }
    std::string ReadSaveFile(std::string const& name) const { return VantleTestSupport::ReadFile(SavePath(name)); }

    VantleTestSupport::TemporaryFolder m_folder;

private:
    /// Owned by the file manager while mounted.
    Vantle::IFileSystem* m_save = nullptr;
    Vantle::IFileSystem* m_fixtures = nullptr;
};

} // namespace PropertyFileTestSupport
