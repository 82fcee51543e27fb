#include "IntroState.h"

#include "core/math/Random.h"
#include "game/base/GameCamera.h"
#include "game/base/GameStateMachine.h"
#include "game/base/GameTextUtilities.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/IEntityBuilder.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeProperties.h"
#include "game/robot/SnakeSegment.h"
#include "game/store/GadgetControl.h"
#include "game/store/GadgetProperties.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/world/GameSave.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/WorldManager.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/components/Component.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/text/StringSource.h"
#include "ui/widgets/window/ComponentButton.h"

#include <cmath>
#include <sstream>

namespace
{
namespace IntroStateLocal
{
const char* const kSegmentType = "SnakeSegment";
const char* const kSnakeType = "Snake";
const char* const kPurchaseGroup = "SpacePurchases";
const char* const kRepairAll = "RepairAll";
const char* const kReconfigure = "Reconfigure";
const char* const kPowerCore = "PowerCore";
const char* const kPowerup = "Powerup";
const char* const kPowerupPrefix = "powerup";
const char* const kTutorialSegment = "yellow";
const char* const kBuyCue = "uiBuy";
const char* const kReconfigureCue = "spaceReconfigureST";
const char* const kPowerupSpawnCue = "spacePowerupSpawnST";
const char* const kFlyCue = "spaceFlyLP";
const char* const kSpaceEffect = "space";
const char* const kEntryBurnEffect = "entryBurn";
/// The draw layers of the background effects and of the effects in front of the robot.
const unsigned int kBackgroundLayer = 0;
const unsigned int kFrontLayer = 8;

const float kViewScale = 0.75f;
const _Vector3<float> kCameraStart(0.0f, -50.0f, 1000.0f);
/// Share of the remaining distance the camera moves each frame.
const float kCameraFollow = 1.0f / 6.0f;
/// Offset of the second background effect from the camera.
const float kSecondEffectOffset = 250.0f;
/// Spawn offsets 1 and 2 in head-sprite widths and units; offset 0 is fixed.
const _Vector2<float> kSpawnOffsetTop(0.0f, 275.0f);
const float kSpawnSideMargin = 200.0f;
const float kSpawnLow = -150.0f;

/// The hints of the space tutorial, from its start to its end.
const char* const kSpaceHints[] = {"spaceTutorialStart", "spaceTutorial1", "spaceTutorial2", "spaceTutorial3",
                                   "spaceTutorial4",     "spaceTutorial5", "spaceTutorial6", "spaceTutorialOut"};
const char* const kCurrencyHint = "currency";

const char* const kPrimaryColours[] = {"red", "yellow", "blue"};
const char* const kAllColours[] = {"red", "yellow", "blue", "orange", "green", "purple"};

/// The price texts of the purchases, by item.
struct PriceText
{
    const char* m_item;
    const char* m_text;
};
const PriceText kPriceTexts[] = {{kRepairAll, "@repairAll.info.cost"},
                                 {kReconfigure, "@reconfigure.info.cost"},
                                 {kPowerCore, "@segment.info.cost"},
                                 {kPowerup, "@powerUp.info.cost"}};

IGameHost* Host()
{
    return IGameHost::Get();
}

WorldManager* World()
{
    return Host() != nullptr ? Host()->GetWorldManager() : nullptr;
}

PlayerSaveData* Player()
{
    return Host() != nullptr ? &Host()->GetGameSave().GetPlayerSaveData() : nullptr;
}

bool GadgetEquipped(GadgetType::GadgetType gadget)
{
    GadgetControl* gadgets = Host() != nullptr ? Host()->GetGadgetControl() : nullptr;
    return gadgets != nullptr && gadgets->IsGadgetEquipped(gadget);
}

GadgetProperties::IntroProperties const& IntroProperties()
{
    static GadgetProperties::IntroProperties const s_defaults;
    GadgetControl* gadgets = Host() != nullptr ? Host()->GetGadgetControl() : nullptr;
    GadgetProperties* properties = gadgets != nullptr ? gadgets->GetProperties() : nullptr;
    return properties != nullptr ? properties->m_introProperties : s_defaults;
}

Vantle::Component* Find(Vantle::Component* root, char const* path)
{
    return root != nullptr ? root->GetComponent(Vantle::AsciiString(path)) : nullptr;
}

std::vector<Vantle::AsciiString> SplitNames(Vantle::AsciiString const& text)
{
    std::vector<Vantle::AsciiString> names;
    std::stringstream stream(text._GetPtr() != nullptr ? text._GetPtr() : "");
    for (std::string name; std::getline(stream, name, ',');)
    {
        if (!name.empty())
        {
            names.push_back(Vantle::AsciiString(name.c_str()));
        }
    }
    return names;
}

u32 UniformBelow(u32 count)
{
    return Math::g_random.NextBelow(count);
}
} // namespace IntroStateLocal
} // namespace

using IntroStateLocal::Host;
using IntroStateLocal::World;

IntroState::IntroState()
    : State(GAME_STATE_INTRO),
      m_reconfigureEnabled(false),
      m_repairBought(false),
      m_continueHolder(nullptr),
      m_buyButtons(nullptr),
      m_allAttached(false),
      m_time(0.0f),
      m_snake(nullptr),
      m_nextSpawnIndex(0),
      m_subState(SUBSTATE_BACKGROUND),
      m_attachedShown(false),
      m_storyVisit(false)
{
    m_spawnOffsets[0] = IntroStateLocal::kSpawnOffsetTop;
    m_spawnOffsets[1] = _Vector2<float>(-IntroStateLocal::kSpawnSideMargin, IntroStateLocal::kSpawnLow);
    m_spawnOffsets[2] = _Vector2<float>(IntroStateLocal::kSpawnSideMargin, IntroStateLocal::kSpawnLow);
}

IntroState::~IntroState()
{
    ReleaseEmitters();
}

int IntroState::ScaledPrice(int basePrice, int multiplier, int purchases)
{
    float const factor = std::pow(static_cast<float>(multiplier), static_cast<float>(purchases));
    return static_cast<int>(static_cast<float>(basePrice) * factor);
}

bool IntroState::IsStoryVisit()
{
    WorldManager const* world = IntroStateLocal::World();
    return world != nullptr && (world->GetSelectedCapital() != nullptr || world->GetProgress().m_threatLevel == 0);
}

void IntroState::MarkSpaceHints()
{
    using namespace IntroStateLocal;
    PlayerSaveData* player = Player();
    WorldManager const* world = World();
    if (player == nullptr || world == nullptr)
    {
        return;
    }
    bool const experienced = player->IsHintDisplayed(kCurrencyHint) || world->GetProgress().m_threatLevel > 0;
    bool const leftUnfinished = player->IsHintDisplayed(kSpaceHints[0]) && !player->IsHintDisplayed(kSpaceHints[7]);
    if (!experienced && !leftUnfinished)
    {
        return;
    }
    for (char const* hint : kSpaceHints)
    {
        player->SetHintDisplayed(hint);
    }
}

void IntroState::SetSpawnOffsets(_Vector2<float> const offsets[3])
{
    for (int i = 0; i < 3; ++i)
    {
        m_spawnOffsets[i] = offsets[i];
    }
}

_Vector2<float> IntroState::GetNextSpawnPos(int index)
{
    int const from = index == -1 ? m_nextSpawnIndex : index;
    m_nextSpawnIndex = (from + 1) % 3;
    GameCamera* camera = Host() != nullptr ? Host()->GetGameCamera() : nullptr;
    _Vector3<float> const position = camera != nullptr ? camera->GetPosition() : _Vector3<float>(0.0f, 0.0f, 0.0f);
    return _Vector2<float>(position.x + m_spawnOffsets[m_nextSpawnIndex].x,
                           position.y + m_spawnOffsets[m_nextSpawnIndex].y);
}

void IntroState::EnterInBackground()
{
    using namespace IntroStateLocal;
    m_nextSpawnIndex = 0;
    m_allAttached = false;
    m_reconfigureEnabled = false;
    m_repairBought = false;
    m_attachedShown = false;
    m_continueHolder = nullptr;
    m_buyButtons = nullptr;
    m_storyVisit = IsStoryVisit();
    if (Vantle::Component* hud = Find(m_screen, "gameHUD"))
    {
        hud->SetEnabled(false);
    }
    m_subState = SUBSTATE_BACKGROUND;
    m_time = 0.0f;
    if (GameCamera* camera = Host() != nullptr ? Host()->GetGameCamera() : nullptr)
    {
        camera->SetViewScale(kViewScale);
        camera->SetPosition(kCameraStart);
        camera->SetUp(_Vector3<float>(0.0f, 1.0f, 0.0f));
        camera->SetTarget(_Vector3<float>(0.0f, 0.0f, 0.0f));
        camera->SetupCameraGame();
    }
    if (m_snake == nullptr)
    {
        SetUpSnake();
    }
    ReleaseEmitters();
    m_spaceEmitterA = EntityGameLinks::CreateEmitter(Vantle::AsciiString(kSpaceEffect), kBackgroundLayer);
    m_spaceEmitterB = EntityGameLinks::CreateEmitter(Vantle::AsciiString(kSpaceEffect), kBackgroundLayer);
    m_entryBurnEmitter = EntityGameLinks::CreateEmitter(Vantle::AsciiString(kEntryBurnEffect), kFrontLayer);
    for (Vantle::IVantleParticleEmitter* emitter : {m_spaceEmitterA.Get(), m_spaceEmitterB.Get(), m_entryBurnEmitter.Get()})
    {
        if (emitter != nullptr)
        {
            emitter->ForceLooping(true);
        }
    }
    MarkSpaceHints();
}

void IntroState::SetUpSnake()
{
    using namespace IntroStateLocal;
    EntityManager* entities = Host() != nullptr ? Host()->GetEntityManager() : nullptr;
    WorldManager* world = World();
    PlayerSaveData const* player = Player();
    if (entities == nullptr || world == nullptr)
    {
        return;
    }
    EntitySpawnInfo origin;
    m_snake = dynamic_cast<Snake*>(entities->Create(Vantle::AsciiString(kSnakeType), &origin));
    if (m_snake == nullptr)
    {
        return;
    }
    bool const tutorial = player != nullptr && !player->IsHintDisplayed(kSpaceHints[0]);
    SnakeProperties const* properties = m_snake->GetSnakeProperties();
    int count = properties != nullptr ? properties->m_startingSegments : 1;
    count += GadgetEquipped(GadgetType::GADGET_QUICK_START) ? 2 : 0;
    count = tutorial ? 1 : count;

    std::vector<WorldManager::SegmentRecord> const& saved = world->GetProgress().m_savedSegments;
    if (saved.empty() || world->GetSelectedCapital() != nullptr)
    {
        bool const allColours = GadgetEquipped(GadgetType::GADGET_SPAWN_ALL_COLOURS);
        int const powerupAt = GadgetEquipped(GadgetType::GADGET_POWERUP_START) ? static_cast<int>(UniformBelow(count)) : -1;
        for (int i = 0; i < count; ++i)
        {
            EntitySpawnInfo info;
            info.m_position = GetNextSpawnPos(-1);
            Vantle::AsciiString name(allColours ? kAllColours[UniformBelow(6)] : kPrimaryColours[UniformBelow(3)]);
            if (i == powerupAt)
            {
                name = SEGMENT_POWERUPS[UniformBelow(kSegmentPowerupCount)];
            }
            if (tutorial)
            {
                name = Vantle::AsciiString(kTutorialSegment);
            }
            SnakeSegment* segment =
                dynamic_cast<SnakeSegment*>(entities->Create(Vantle::AsciiString(kSegmentType), &info, name));
            if (segment != nullptr)
            {
                m_snake->InsertFirstSegment(segment, true);
            }
        }
    }
    else
    {
        bool first = true;
        for (WorldManager::SegmentRecord const& record : saved)
        {
            EntitySpawnInfo info;
            SnakeSegment* segment =
                dynamic_cast<SnakeSegment*>(entities->Create(Vantle::AsciiString(kSegmentType), &info, record.m_id));
            if (segment == nullptr)
            {
                continue;
            }
            segment->SetHealth(static_cast<float>(record.m_value));
            segment->SetDamageSprite(0.0f);
            if (first)
            {
                m_snake->InsertFirstSegment(segment, true);
                first = false;
            }
            else
            {
                m_snake->InsertSegmentAtTail(segment, true);
            }
        }
    }
    m_snake->PregeneratePath(0.0f);
}

void IntroState::Enter()
{
    using namespace IntroStateLocal;
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    if (ui != nullptr)
    {
        m_screen = ui->DisplayScreen(m_name);
    }
    m_subState = SUBSTATE_WAITING;
    if (Vantle::Component* hud = Find(m_screen, "gameHUD"))
    {
        hud->SetEnabled(true);
        if (Vantle::Component* alert = Find(hud, "alertBar"))
        {
            alert->SetEnabled(false);
        }
    }
    if (m_screen != nullptr)
    {
        m_screen->SetEnabled(true);
        m_screen->InvokeTrigger(Vantle::AsciiString("triggerEnterSpace"));
    }
    m_time = 0.0f;
    SetUpButtons();
    EntityGameLinks::PlayCue(Vantle::AsciiString(kFlyCue));
}

void IntroState::SetUpButtons()
{
    using namespace IntroStateLocal;
    Inventory* inventory = Host() != nullptr ? Host()->GetInventory() : nullptr;
    WorldManager const* world = World();
    std::vector<InventoryItem*> items;
    if (inventory != nullptr && inventory->GetItemGroup(Vantle::AsciiString(kPurchaseGroup), items))
    {
        GadgetProperties::IntroProperties const& prices = IntroProperties();
        for (InventoryItem* item : items)
        {
            Vantle::AsciiString const id = item->GetID();
            if (id == Vantle::AsciiString(kPowerCore) && world != nullptr)
            {
                inventory->ChangeItemCost(item, ScaledPrice(item->GetOriginalCost(), prices.m_buySegmentPriceMult,
                                                            world->GetProgress().m_segmentsBought));
            }
            else if (id == Vantle::AsciiString(kPowerup) && world != nullptr)
            {
                inventory->ChangeItemCost(item, ScaledPrice(item->GetOriginalCost(), prices.m_buyPowerupPriceMult,
                                                            world->GetProgress().m_powerupsBought));
            }
            for (PriceText const& price : kPriceTexts)
            {
                Vantle::Component* text = id == Vantle::AsciiString(price.m_item) ? Find(m_screen, price.m_text) : nullptr;
                if (text != nullptr && text->IsInstanceOf(Vantle::ComponentText::GetTypeInfoStatic()))
                {
                    static_cast<Vantle::ComponentText*>(text)->SetStringOverride(
                        Vantle::MakeStringSource(CreateMoneyString(static_cast<u64>(item->GetCost()), false)));
                }
            }
        }
    }
    m_continueHolder = Find(m_screen, "@continueHolder");
    Vantle::Component* button = Find(m_continueHolder, "@continueButton");
    if (button != nullptr && button->IsInstanceOf(Vantle::ComponentButton::GetTypeInfoStatic()))
    {
        typedef Vantle::UIEvent<bool&> PressedEvent;
        if (Vantle::UIEventBase* event = button->FindEvent(Vantle::AsciiString("OnButtonPressed")))
        {
            static_cast<PressedEvent*>(event)->RemoveAllListeners();
            static_cast<PressedEvent*>(event)->AddListener(PressedEvent::Listener(this, &IntroState::OnPressedContinue));
        }
    }
    m_buyButtons = Find(m_screen, "@buyButtons");
    if (m_buyButtons != nullptr)
    {
        m_buyButtons->SetEnabled(!m_storyVisit);
    }
}

bool IntroState::BuySegment(Vantle::AsciiString const& types)
{
    using namespace IntroStateLocal;
    std::string const text(types._GetPtr() != nullptr ? types._GetPtr() : "");
    bool const powerup = text.compare(0, 7, kPowerupPrefix) == 0;
    std::vector<Vantle::AsciiString> const names = SplitNames(types);
    if (names.empty())
    {
        return false;
    }
    m_segmentToBuy = names[UniformBelow(static_cast<u32>(names.size()))];
    EntityManager* entities = Host() != nullptr ? Host()->GetEntityManager() : nullptr;
    IEntityBuilder* builder = entities != nullptr ? entities->GetBuilder(Vantle::AsciiString(kSegmentType)) : nullptr;
    if (builder != nullptr && builder->GetCount() >= kMaxSegments)
    {
        return false;
    }
    Inventory* inventory = Host() != nullptr ? Host()->GetInventory() : nullptr;
    InventoryItem* item = inventory != nullptr ? inventory->GetItem(Vantle::AsciiString(powerup ? kPowerup : kPowerCore)) : nullptr;
    if (item == nullptr)
    {
        return false;
    }
    inventory->Purchase(item, Inventory::PurchaseDelegate(this, &IntroState::BuyItemCallback), false);
    return true;
}

void IntroState::BuyReconfigure()
{
    Inventory* inventory = Host() != nullptr ? Host()->GetInventory() : nullptr;
    InventoryItem* item = inventory != nullptr ? inventory->GetItem(Vantle::AsciiString(IntroStateLocal::kReconfigure)) : nullptr;
    if (m_reconfigureEnabled || item == nullptr)
    {
        return;
    }
    inventory->Purchase(item, Inventory::PurchaseDelegate(this, &IntroState::BuyItemCallback), false);
}

void IntroState::BuyRepairAll()
{
    Inventory* inventory = Host() != nullptr ? Host()->GetInventory() : nullptr;
    InventoryItem* item = inventory != nullptr ? inventory->GetItem(Vantle::AsciiString(IntroStateLocal::kRepairAll)) : nullptr;
    if (item != nullptr)
    {
        inventory->Purchase(item, Inventory::PurchaseDelegate(this, &IntroState::BuyItemCallback), false);
    }
}

SnakeSegment* IntroState::SpawnBoughtSegment()
{
    EntityManager* entities = Host() != nullptr ? Host()->GetEntityManager() : nullptr;
    if (entities == nullptr)
    {
        return nullptr;
    }
    EntitySpawnInfo info;
    info.m_position = GetNextSpawnPos(-1);
    SnakeSegment* segment = dynamic_cast<SnakeSegment*>(
        entities->Create(Vantle::AsciiString(IntroStateLocal::kSegmentType), &info, m_segmentToBuy));
    if (segment != nullptr)
    {
        segment->SetBoughtInSpace(true);
    }
    return segment;
}

void IntroState::BuyItemCallback(InventoryItem* item, bool success)
{
    using namespace IntroStateLocal;
    WorldManager* world = World();
    if (!success || item == nullptr)
    {
        return;
    }
    Vantle::AsciiString const id = item->GetID();
    if (id == Vantle::AsciiString(kRepairAll))
    {
        m_repairBought = true;
        FinalHealAll();
        if (m_buyButtons != nullptr)
        {
            m_buyButtons->InvokeTrigger(Vantle::AsciiString("triggerRepair"));
        }
    }
    else if (id == Vantle::AsciiString(kReconfigure))
    {
        m_reconfigureEnabled = true;
        if (m_buyButtons != nullptr)
        {
            m_buyButtons->InvokeTrigger(Vantle::AsciiString("triggerReconfigure"));
        }
        EntityGameLinks::PlayCue(Vantle::AsciiString(kReconfigureCue));
    }
    else if (id == Vantle::AsciiString(kPowerCore) || id == Vantle::AsciiString(kPowerup))
    {
        bool const powerup = id == Vantle::AsciiString(kPowerup);
        if (SpawnBoughtSegment() == nullptr)
        {
            // The pool could not place the segment: the player gets the price back and the
            // purchase does not count towards the next price.
            Inventory* inventory = Host() != nullptr ? Host()->GetInventory() : nullptr;
            if (inventory != nullptr)
            {
                unsigned long long const price = static_cast<unsigned long long>(item->GetCost());
                item->m_isPremium ? inventory->AddPremium(price) : inventory->AddMoney(price);
            }
            return;
        }
        if (powerup)
        {
            EntityGameLinks::PlayCue(Vantle::AsciiString(kPowerupSpawnCue));
        }
        if (world != nullptr)
        {
            ++(powerup ? world->GetProgress().m_powerupsBought : world->GetProgress().m_segmentsBought);
        }
    }
    EntityGameLinks::PlayCue(Vantle::AsciiString(kBuyCue));
    SetUpButtons();
}

void IntroState::FinalHealAll()
{
    EntityManager* entities = Host() != nullptr ? Host()->GetEntityManager() : nullptr;
    if (m_snake == nullptr || entities == nullptr)
    {
        return;
    }
    for (SnakeSegment* segment = m_snake->GetHead() != nullptr ? m_snake->GetHead()->GetNextSegment() : nullptr;
         segment != nullptr && segment != m_snake->GetTail(); segment = segment->GetNextSegment())
    {
        segment->HealSegment(0, 3.0e38f);
    }
}

void IntroState::SegmentCombined(SnakeSegment*, SnakeSegment*)
{
}

void IntroState::OnPressedContinue(Vantle::Component*, bool&)
{
    if (m_subState != SUBSTATE_WAITING || !m_allAttached)
    {
        return;
    }
    m_reconfigureEnabled = false;
    m_subState = SUBSTATE_TRANSITION_OUT;
    m_time = 0.0f;
}

void IntroState::Update(float dt)
{
    m_time += dt;
    EntityManager* entities = Host() != nullptr ? Host()->GetEntityManager() : nullptr;
    if (entities != nullptr)
    {
        entities->Update(dt);
        entities->PostUpdate(dt);
    }
    GameCamera* camera = Host() != nullptr ? Host()->GetGameCamera() : nullptr;
    if (camera != nullptr)
    {
        _Vector3<float> const position = camera->GetPosition();
        if (m_spaceEmitterA)
        {
            m_spaceEmitterA->SetPosition(position);
        }
        if (m_spaceEmitterB)
        {
            m_spaceEmitterB->SetPosition(
                _Vector3<float>(position.x + IntroStateLocal::kSecondEffectOffset, position.y, position.z));
        }
    }
    switch (m_subState)
    {
    case SUBSTATE_BACKGROUND:
        m_allAttached = false;
        break;
    case SUBSTATE_WAITING:
        UpdateWaiting(dt);
        break;
    default:
        UpdateTransitionOut(dt);
        break;
    }
}

void IntroState::UpdateWaiting(float)
{
    // Loose segments wait in space in the segment's intro state.
    m_allAttached = true;
    EntityManager* entities = Host() != nullptr ? Host()->GetEntityManager() : nullptr;
    IEntityBuilder* builder = entities != nullptr ? entities->GetBuilder(Vantle::AsciiString(IntroStateLocal::kSegmentType)) : nullptr;
    for (IEntity* entity = builder != nullptr ? builder->GetFirst() : nullptr; entity != nullptr; entity = entity->GetNext())
    {
        SnakeSegment* segment = dynamic_cast<SnakeSegment*>(entity);
        if (segment != nullptr && segment->GetState() == SnakeSegment::STATE_INTRO)
        {
            m_allAttached = false;
        }
    }
    if (m_continueHolder != nullptr && m_attachedShown != m_allAttached)
    {
        m_continueHolder->InvokeTrigger(Vantle::AsciiString(m_allAttached ? "triggerOn" : "triggerOff"));
        m_attachedShown = m_allAttached;
    }
}

void IntroState::UpdateTransitionOut(float)
{
    // Without a flash animation to wait for, the state hands over to play at once.
    if (Host() != nullptr && Host()->GetStateMachine() != nullptr)
    {
        Host()->GetStateMachine()->ChangeState(GAME_STATE_GAME, false);
    }
}

void IntroState::Exit()
{
    if (m_buyButtons != nullptr)
    {
        m_buyButtons->SetEnabled(false);
        m_buyButtons = nullptr;
    }
    StateMachine* machine = Host() != nullptr ? Host()->GetStateMachine() : nullptr;
    StateMachine::State* next = machine != nullptr ? machine->GetPendingState() : nullptr;
    WorldManager* world = World();
    EntityManager* entities = Host() != nullptr ? Host()->GetEntityManager() : nullptr;
    if (next != nullptr && next->GetName() == GAME_STATE_GAME)
    {
        if (m_snake != nullptr && world != nullptr && world->GetSelectedCapital() == nullptr)
        {
            std::vector<SegmentRecord> records;
            m_snake->RecordSegments(records);
            std::vector<WorldManager::SegmentRecord>& saved = world->GetProgress().m_savedSegments;
            saved.clear();
            for (SegmentRecord const& record : records)
            {
                saved.push_back(WorldManager::SegmentRecord{record.m_name, record.m_health});
            }
            Host()->GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS);
        }
    }
    else if (entities != nullptr)
    {
        entities->DestroyAllEntities();
    }
    ReleaseEmitters();
    m_snake = nullptr;
    EntityGameLinks::StopCue(Vantle::AsciiString(IntroStateLocal::kFlyCue));
}

void IntroState::ReleaseEmitters()
{
    for (Vantle::SmartPtr<Vantle::IVantleParticleEmitter>* emitter : {&m_spaceEmitterA, &m_spaceEmitterB, &m_entryBurnEmitter})
    {
        if (*emitter)
        {
            (*emitter)->SetState(Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED);
            *emitter = Vantle::SmartPtr<Vantle::IVantleParticleEmitter>();
        }
    }
}

namespace
{
StateMachine::State* MakeIntroState()
{
    return new IntroState();
}

/// The state machine makes the one space state when it registers the game's states. The name is a
/// literal: the state name constants may not be made yet while statics are initialised.
struct IntroStateRegistration
{
    IntroStateRegistration() { GameStateMachine::RegisterStateFactory(Vantle::AsciiString("Intro"), &MakeIntroState); }
} s_introStateRegistration;
} // namespace
