#include "Prototype.h"

#include "game/entities/EntityBuilderSetup.h"
#include "game/entities/EntityManager.h"
#include "game/entities/GunProperties.h"
#include "properties/GamePropertyContainer.h"

namespace
{
namespace PrototypeLocal
{
// Hands the factory to the engine when the program starts: the engine sits below the game and
// cannot name it.
struct FactoryRegistration
{
    FactoryRegistration() { Vantle::VantleGame::SetInstanceFactory(&ReturnsAnInstanceOfThisVantleGame); }
};
const FactoryRegistration s_factoryRegistration;

const char* const kGunsId = "Guns";
const char* const kGunsType = "GunProperties";
const char* const kGunsFile = "Properties/Guns.xml";
const char* const kTextureAtlasesId = "Texture Atlases";
const char* const kTextureAtlasesType = "GamePropertyTextureAtlas";
const char* const kTextureAtlasesFile = "Properties/TextureAtlases.xml";

/// A new container whose editor-made children are of `childType`, loaded from `file`.
_GamePropertyPtr<GamePropertyContainer> LoadPropertyList(char const* id, char const* childType, char const* file)
{
    _GamePropertyPtr<GamePropertyContainer> list = GamePropertyContainer::NewContainer(Vantle::AsciiString(id));
    list->SetCreateChildrenOfType(Vantle::AsciiString(childType));
    list->LoadFromXml(Vantle::AsciiString(file));
    return list;
}
} // namespace PrototypeLocal
} // namespace

void Prototype::SetUpBuilders()
{
    EntityBuilderSetup::SetUpBuilders(*GetEntityManager());
    m_gunsContainer = PrototypeLocal::LoadPropertyList(PrototypeLocal::kGunsId, PrototypeLocal::kGunsType,
                                                       PrototypeLocal::kGunsFile);
    GunProperties::SetGuns(m_gunsContainer);
    m_textureAtlases = PrototypeLocal::LoadPropertyList(PrototypeLocal::kTextureAtlasesId,
                                                        PrototypeLocal::kTextureAtlasesType,
                                                        PrototypeLocal::kTextureAtlasesFile);
}

Vantle::VantleGame* ReturnsAnInstanceOfThisVantleGame()
{
    return new Prototype();
}
