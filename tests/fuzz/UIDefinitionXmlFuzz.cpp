// The UI's XML readers as screens, prefabs and style sets reach them: the input is read once as
// a component definition file (through the file manager, base definitions included) and once as
// a definition tree, which then builds its components; everything is destroyed again.
#include "core/io/FileManager.h"
#include "fuzz/support/MemoryFiles.h"
#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"
#include "ui/definitions/ComponentDefinition.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
namespace UIDefinitionXmlFuzzLocal
{
const char kDefinitionPath[] = "fuzzui/components/fuzzed.xml";
const char kStylePath[] = "fuzzui/styles/fuzzed.uistyle";
unsigned s_round = 0;
} // namespace UIDefinitionXmlFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace Vantle;
    UserInterfaceManager* manager = UserInterfaceManager::GetInstance();
    manager->SetUIRootPath(AsciiString("fuzzui"));
    FuzzSupport::MemoryFiles::GetInstance().Put(UIDefinitionXmlFuzzLocal::kDefinitionPath, data, size);
    FuzzSupport::MemoryFiles::GetInstance().Put(UIDefinitionXmlFuzzLocal::kStylePath, data, size);

    // Definitions load once per type name, so every input gets a name of its own.
    std::string typeName = "Fuzzed" + std::to_string(UIDefinitionXmlFuzzLocal::s_round++);
    std::string path = std::string("fuzzui/components/") + typeName + ".xml";
    FuzzSupport::MemoryFiles::GetInstance().Put(AsciiString(path.c_str()).ToLowercase()._GetPtr(), data, size);
    manager->LoadComponentDefinitionXML(AsciiString(typeName.c_str()));
    manager->LoadComponentDefinitionXML(AsciiString("Fuzzed"));

    std::string text(reinterpret_cast<char const*>(data), size);
    TiXmlDocument document;
    document.Parse(text.c_str());
    ComponentInstantiationDefinition* node = ComponentInstantiationDefinition::New();
    node->LoadFromXml(document.FirstChildElement(), false);
    Component* component = manager->CreateComponent_Internal(nullptr, node);
    if (component != nullptr)
    {
        component->FinalLoad();
        GameCore::DestroyEntity(component);
    }
    delete node;
    return 0;
}
