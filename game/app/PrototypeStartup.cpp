#include "game/app/Prototype.h"
#include "game/base/GameTextureLoading.h"
#include "game/entities/EntityBuilderSetup.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/Gun.h"
#include "game/entities/GunProperties.h"
#include "game/robot/SnakeWorld.h"
#include "game/world/PlayerSaveData.h"
#include "properties/GamePropertyContainer.h"
#include "audio/cues/SoundProperties.h"
#include "services/ServiceManager.h"
#include "services/apple/ApplePurchaseService.h"
#include "services/apple/Provider_Apple.h"

// The game's own start-up steps: the builders and property lists the loading sequence asks for,
// and the wiring done once the content is loaded. Called from the loading sequence only.

namespace
{
namespace PrototypeStartupLocal
{
const char* const kGunsId = "Guns";
const char* const kGunsType = "GunProperties";
const char* const kGunsFile = "Properties/Guns.xml";
const char* const kTextureAtlasesId = "Texture Atlases";
const char* const kTextureAtlasesType = "GamePropertyTextureAtlas";
const char* const kTextureAtlasesFile = "Properties/TextureAtlases.xml";
/// The debug switch that shows the entities' collision shapes by collision type.
const char* const kShowCollision = "show collision";
const char* const kTestEmitterName = "Test emitter name";

/// A new container whose editor-made children are of `childType`, loaded from `file`.
_GamePropertyPtr<GamePropertyContainer> LoadPropertyList(char const* id, char const* childType, char const* file)
{
    _GamePropertyPtr<GamePropertyContainer> list = GamePropertyContainer::NewContainer(Vantle::AsciiString(id));
    list->SetCreateChildrenOfType(Vantle::AsciiString(childType));
    list->LoadFromXml(Vantle::AsciiString(file));
    return list;
}
} // namespace PrototypeStartupLocal
} // namespace

void Prototype::SetUpBuilders()
{
    EntityBuilderSetup::SetUpBuilders(*GetEntityManager());
    m_gunsContainer = PrototypeStartupLocal::LoadPropertyList(
        PrototypeStartupLocal::kGunsId, PrototypeStartupLocal::kGunsType, PrototypeStartupLocal::kGunsFile);
    GunProperties::SetGuns(m_gunsContainer);
    Gun::SetupGunsWithLoopingSounds();
    m_textureAtlases = PrototypeStartupLocal::LoadPropertyList(PrototypeStartupLocal::kTextureAtlasesId,
                                                               PrototypeStartupLocal::kTextureAtlasesType,
                                                               PrototypeStartupLocal::kTextureAtlasesFile);
    // The textures that name an atlas, and the states that load and unload atlases by name, find
    // them in this list.
    GameTextureLoading::SetAtlasContainer(m_textureAtlases.Get());
    EntityManager* manager = GetEntityManager();
    Gun::SetBuilders(manager->GetBuilder(ENTITY_TYPE_PROJECTILE), manager->GetBuilder(ENTITY_TYPE_SPRITE));
}

void Prototype::GameStarted()
{
    if (DebugProperties* debug = GetDebugProperties())
    {
        int const index = debug->FindChildIterator(Vantle::AsciiString(PrototypeStartupLocal::kShowCollision));
        if (index < debug->GetSize())
        {
            debug->GetChild(index)->GetOnValueChangedEvent().Add(
                GameProperty::ValueChangedEvent::DelegateType(this, &Prototype::SwitchCollisionDraw));
        }
        // The test emitter is picked among the effects the particle system holds.
        if (GameProperty* emitter = debug->GetChild(PrototypeStartupLocal::kTestEmitterName).Get())
        {
            emitter->StringValues() = MakeParticleSystemEmitterPickerDelegate(GetParticles());
        }
    }
    // The sound cues and categories join the editor's tree, so volumes and picks can be tuned on
    // the device while the game plays them.
    if (SoundProperties* sounds = GetSoundProperties())
    {
        GetEditorContainer()->AddProperty(_GamePropertyPtr<GameProperty>(sounds), false, -1);
    }
    StartHttpClient();
    // The loadout tree joins the editor's tree, so its items and armour tables can be tuned on the
    // device like the rest of the game's properties.
    m_gadgetControl.Init(GetEditorContainer().Get());
    // The robot's first attachments, upgrades and colour mixes are told once per player.
    m_snakeWorld.m_onFirstAnalytic =
        SnakeWorld::FirstAnalyticEvent([this](int kind) { GetGameSave().GetPlayerSaveData().SendFirstEvent(kind); });
    m_inventory.InitInventoryDataFromJson();
    m_storePurchases.LoadPacks(m_inventory.GetFileSystem());
    LinkSave();
    LoadCampaign();
    RestoreSoundSwitches();
    // Charged purchases that an earlier run did not deliver are told at the service layer's
    // first update, which follows now.
    Vantle::Provider_Apple* provider = Vantle::ServiceManager::GetInstance()->GetProvider<Vantle::Provider_Apple>();
    if (provider != nullptr && provider->GetPurchaseService() != nullptr)
    {
        provider->GetPurchaseService()->SetTransactionDelegate(
            Vantle::ApplePurchaseService::TransactionDelegate(&m_storePurchases, &StorePurchases::OnTransaction));
    }
    // The menu's notification badges are set before the started world is written.
    ListenToNotifications();
    SaveStartedCampaign();
}
