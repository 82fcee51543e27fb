/*
 * Runs the shop screen where weapons are viewed, bought and equipped for six segment colours. Each
 * colour is a tab over one shared swipe view: page 0 is its armour, page n the item n - 1 of its
 * store group. Enter loads the atlases, hooks the page listener and opens a first tab through
 * ChangeCurrentTab, which sets m_currentColour, refills the pages and picks the one to show.
 * Buying and equipping change the loadout and refill the same tab. Exit writes equipped weapons
 * and seen hints to the player's data, then saves.
 */
#include "GameStateWeapons.h"

#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundProperties.h"
#include "core/base/Delegate.h"
#include "core/text/StringHash.h"
#include "game/base/GameCamera.h"
#include "game/base/GamePropertyTexture.h"
#include "game/base/GamePropertyTextureAtlas.h"
#include "game/base/GameStateMachine.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/robot/SnakeSegment.h"
#include "game/store/GadgetControl.h"
#include "game/robot/SnakeWorld.h"
#include "game/store/GameAnalytics.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/store/WeaponItemProperties.h"
#include "game/ui/GameUIComponents.h"
#include "game/world/GameSave.h"
#include "game/world/GameParts.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/WorldPropertyDeclare.h"
#include "properties/GamePropertyContainer.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"
#include "renderer/Texture2DRenderTarget.h"
#include "ui/widgets/texture/ComponentTexture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace
{
namespace GameStateWeaponsLocal
{
using namespace GameUIComponents;

// Indexed by the SegmentColour value, so the order must match that enum. The same words name the
// tab components and build event names, text keys and store group names, so changing one here
// changes all of those lookups.
const char* const kColourNames[GameStateWeapons::kColourCount] = {"red", "orange", "yellow", "green", "blue", "purple"};
const char* const kSwipie = "@ComponentSwipie";
const char* const kDemoTexture = "@demoTex";
const char* const kTabContainer = "tabContainer";
const char* const kTabIcon = "iconTexture";
const char* const kFreeWeaponInfo = "@freeWeaponInfo";
const char* const kFreeWeaponString = "MENU_FREE_WEAPON_CHANGE";
const char* const kOffline = "@offline";
const char* const kOnline = "@online";
const char* const kFirstVisitHint = "weapons";
const char* const kMusicCategory = "Music";
const float kArmouryMusicVolume = 0.6f;
const float kFullMusicVolume = 1.0f;
// Enter loads the texture data of these atlases and Exit unloads it, both by walking this list.
const char* const kAtlases[] = {"groundEnemies", "explosionEffects"};
const float kMenuCameraHeight = 1000.0f;
const float kDemoCameraHeight = 500.0f;
const float kDemoCameraFar = 1000.0f;
const char* const kBuyCue = "uiBuyPremium";
const char* const kPriceAmount = "@weaponButtons.purchaseButton.texture.premiumOnly.premiumAmount";
const char* const kPriceText = "@weaponButtons.purchaseButton.texture.text";
const char* const kHeadings[] = {"@sectionHeading", "@descRight", "@descLeft"};
const char* const kIcons[] = {"@weaponDesc.icon", "@iconLeft", "@iconRight"};
// At this level SetupArmourPage stops before the next bonus and the upgrade's price, since there
// is no further level to offer.
const int kMaxArmourLevel = 4;
// Pages further from the current one than this share the animation "focus4".
const int kMaxFocus = 4;
const int kHundred = 100;
/// The armour page's texts are formatted into a buffer of this many characters.
const size_t kMaxArmourTextLength = 127;
const unsigned long long kSecondsPerDay = 86400;
/// The armoury's price of the next weapon by how many of the colour are owned.
const int kWeaponPrices[] = {9, 16, 28, 35};
const int kFirstVisitArmouryAnalytic = PlayerSaveData::FIRST_VISIT_ARMOURY;
const int kFirstPrismSpendAnalytic = PlayerSaveData::FIRST_PRISM_SPEND;
const char* const kFirstVisitEvent = "firstVisitArmoury";
const char* const kFirstWeaponSpendEvent = "firstPrismSpendWeaponUnlock";
const char* const kWeaponSpendEvent = "prismSpendWeaponUnlock";
const char* const kSegmentBuilder = "SnakeSegment";

std::string Capitalised(char const* name)
{
    std::string text(name);
    if (!text.empty())
    {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char may hold.
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text;
}

std::string UpperCase(char const* name)
{
    std::string text(name);
    for (char& c : text)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Guards the six-entry tables: only 0 to 5 may index kColourNames or m_rememberedPages.
bool IsColour(int colour)
{
    return colour >= 0 && colour < GameStateWeapons::kColourCount;
}

PlayerSaveData* Player(GameParts const& parts)
{
    return &parts.GetGameSave().GetPlayerSaveData();
}

u32 HashOf(Vantle::AsciiString const& id)
{
    // An empty id gives 0, which ChangeCurrentTab reads as "nothing equipped" when it looks for
    // the equipped page.
    return id.IsEmpty() ? 0u : StringHash(id._GetPtr(), static_cast<int>(id.GetLength()));
}

// Null without a loadout, its properties or its weapon list, as well as when no weapon has the id;
// callers then leave the icon or the weapon's texts as they were.
WeaponItemProperties* FindWeapon(GadgetControl* loadout, Vantle::AsciiString const& id)
{
    GadgetProperties* properties = loadout != nullptr ? loadout->GetProperties() : nullptr;
    if (properties == nullptr || !properties->m_weapons)
    {
        return nullptr;
    }
    return FindChildOfClass<WeaponItemProperties>(properties->m_weapons.Get(), id);
}

void SetWeaponIcon(Vantle::Component* component, WeaponItemProperties const* weapon)
{
    float const uvPos[2] = {weapon->m_shopTexUVPos.x, weapon->m_shopTexUVPos.y};
    float const uvSize[2] = {weapon->m_shopTexUVSize.x, weapon->m_shopTexUVSize.y};
    // A weapon without an icon texture passes an empty path on to SetIcon instead of reading
    // through a null property.
    Vantle::AsciiString const file = weapon->m_shopIconTex ? weapon->m_shopIconTex->m_filePath : Vantle::AsciiString();
    SetIcon(component, file, uvPos, uvSize);
}

// Each component given this texture shows the host's one world render target, so all weapon pages
// share a single picture.
void ShowRenderTarget(IGameHost& host, Vantle::Component* component)
{
    Vantle::Texture2DRenderTarget* target = host.GetWorldRenderTarget();
    SetTexture(component, Vantle::SmartPtr<Vantle::Texture2D>(static_cast<Vantle::Texture2D*>(target)));
}

void SetMusicVolume(IGameHost& host, float volume)
{
    SoundProperties* sounds = host.GetSoundProperties();
    SoundCategory* music = sounds != nullptr ? sounds->GetCategory(Vantle::AsciiString(kMusicCategory)) : nullptr;
    // A silenced category stays silent: the player switched the music off.
    if (music != nullptr && music->GetCodeVolume() != 0.0f)
    {
        music->SetCodeVolume(volume);
    }
}

void PlayCue(IGameHost& host, char const* cue)
{
    if (SoundProperties* sounds = host.GetSoundProperties())
    {
        sounds->PlayCue(Vantle::AsciiString(cue));
    }
}

GamePropertyTextureAtlas* Atlas(char const* name, Vantle::SourceLocation const& location = Vantle::SourceLocation::Current())
{
    return GamePropertyTextureAtlas::FindNamed(Vantle::AsciiString(name), location);
}

// Null without an entity manager, or when the builder registered under the name is of another
// type, since dynamic_cast yields null for both a null and a mismatched pointer. Enter and Exit
// then skip their work on the atlas.
SnakeSegment::Builder* SegmentBuilder()
{
    EntityManager* manager = EntityManager::GetInstance();
    return manager != nullptr ? dynamic_cast<SnakeSegment::Builder*>(manager->GetBuilder(Vantle::AsciiString(kSegmentBuilder)))
                              : nullptr;
}

/// The health bonus factor of an armour level; 0 outside the table or without one.
float ArmourFactor(GadgetProperties const* tables, int level)
{
    return tables != nullptr && level >= 0 && level < GadgetProperties::kArmourLevelCount ? tables->m_healthBonusFactor[level] : 0.0f;
}

/// The entry with its first placeholder filled with the factor as a whole percentage, cut to the
/// armour page's text length; false without the entry.
bool FormatBonus(std::string const& key, float factor, std::string& text)
{
    // The cast drops the fraction instead of rounding: a factor of 0.25 gives "25" and 0.125 gives
    // "12".
    std::string const bonus = std::to_string(static_cast<int>(factor * kHundred));
    if (!FormatString(key.c_str(), &bonus, 1, text))
    {
        return false;
    }
    size_t cut = std::min(text.size(), kMaxArmourTextLength);
    // Never split a character: a cut inside one drops the whole character.
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
    {
        --cut;
    }
    text.resize(cut);
    return true;
}

/// Fills "{0}" to "{3}" of the entry with the four numbers; false without the entry.
bool FormatCountdown(unsigned long long remaining, std::string& text)
{
    unsigned long long const seconds = remaining % kSecondsPerDay;
    unsigned long long const hours = seconds / 3600;
    std::string const values[4] = {std::to_string(hours / 24), std::to_string(hours), std::to_string((seconds / 60) % 60),
                                   std::to_string(seconds % 60)};
    return FormatString(kFreeWeaponString, values, 4, text);
}
} // namespace GameStateWeaponsLocal
} // namespace


GameStateWeapons::GameStateWeapons(IGameHost& host, GameParts const& parts, GameSession* session)
    : State(GAME_STATE_WEAPONS), m_host(host), m_parts(parts), m_session(session), m_swipie(nullptr), m_demoSegment(nullptr), m_demoGroup(nullptr),
      m_demoView{kDemoViewLeft, kDemoViewTop, kDemoViewRight, kDemoViewBottom}, m_spawnTimer(0.0f),
      m_currentColour(SegmentColour::red), m_pageCount(0), m_online(false), m_firstVisit(false)
{
    using namespace GameStateWeaponsLocal;
    // -1 means that no page is remembered; 0 would not do, as it is the armour page.
    m_rememberedPages.fill(-1);
    m_demoProperties = _GamePropertyPtr<WeaponDemoProperties>(new WeaponDemoProperties());
    m_demoProperties->SetID(Vantle::AsciiString(WeaponDemoProperties::kId));
    // The file has to be read before the waypoints are added below, because their positions come
    // from these properties.
    m_demoProperties->LoadFromXml(Vantle::AsciiString(WeaponDemoProperties::kFilePath));
    m_demoProperties->SetupDefaults();
    if (GamePropertyContainer* editor = m_host.GetEditorProperties())
    {
        GamePropAddChild(editor, m_demoProperties.Get());
    }
    // The near plane is 0 and the far plane 1000. With the camera 500 above the origin and looking
    // down at it, the view covers z from 500 to -500, with the plane z = 0 in the middle.
    m_demoCamera.InitOrtho(0.0f, kDemoCameraFar, Vantle::VantleRectangleT<float>(m_demoView[0], m_demoView[1], m_demoView[2], m_demoView[3]));
    m_demoCamera.SetPosition(_Vector3<float>(0.0f, 0.0f, kDemoCameraHeight));
    m_demoCamera.SetTarget(_Vector3<float>(0.0f, 0.0f, 0.0f));
    m_demoCamera.SetUp(_Vector3<float>(0.0f, 1.0f, 0.0f));
    m_demoCamera.SetupCamera();
    // The group is given the address of this member, not just its value, so it holds a pointer
    // into this state. ReleaseDemoGroup has to break that link if the group is to outlive the
    // state.
    m_demoGroup = new EnemyGroupDemo(&m_demoGroup);
    WayPointInstanceDemo* start = AddWaypoint(m_demoProperties->m_enemyStartPos);
    AddWaypoint(m_demoProperties->m_enemyTargetPos);
    // The group heads for the start position first; the target waypoint was added after it.
    m_demoGroup->SetNextWaypoint(start);
}

GameStateWeapons::~GameStateWeapons()
{
    ReleaseDemoGroup();
}

// Lets go of the demo group in one of two ways, depending on whether it still has a leader. A
// second call does nothing, because the member is null after the first.
void GameStateWeapons::ReleaseDemoGroup()
{
    if (m_demoGroup == nullptr)
    {
        return;
    }
    if (m_demoGroup->GetLeader() == nullptr)
    {
        // With no leader the group is this state's to delete; its waypoint is taken away first, as
        // the waypoints belong to m_demoWaypoints.
        m_demoGroup->SetNextWaypoint(nullptr);
        delete m_demoGroup;
    }
    else
    {
        // A group that still has a leader is not deleted here. It only drops the address of
        // m_demoGroup, which would dangle once this state is gone.
        m_demoGroup->ForgetHolder();
    }
    m_demoGroup = nullptr;
}

// Creates a waypoint owned by m_demoWaypoints and returns a plain pointer to it. The container
// holds smart pointers, so the waypoint itself does not move when more are added, and the caller
// must not delete it.
WayPointInstanceDemo* GameStateWeapons::AddWaypoint(_Vector2<float> const& position)
{
    using namespace GameStateWeaponsLocal;
    m_demoWaypoints.emplace_back(new WayPointInstanceDemo());
    m_demoWaypoints.back()->Init(position);
    return m_demoWaypoints.back().get();
}

int GameStateWeapons::GetRememberedPage(SegmentColour::Colour colour) const
{
    using namespace GameStateWeaponsLocal;
    return IsColour(colour) ? m_rememberedPages[static_cast<size_t>(colour)] : -1;
}

Vantle::AsciiString GameStateWeapons::WeaponGroupName(SegmentColour::Colour colour)
{
    using namespace GameStateWeaponsLocal;
    if (!IsColour(colour))
    {
        return Vantle::AsciiString();
    }
    // Red, for example, gives "AvailableRedWeapons"; the name must match the group in the store
    // exactly.
    return Vantle::AsciiString(("Available" + Capitalised(kColourNames[colour]) + "Weapons").c_str());
}

int GameStateWeapons::WeaponPriceForOwned(unsigned int owned)
{
    using namespace GameStateWeaponsLocal;
    // Owning 0 weapons gives 9, owning 3 gives 35, and from 4 on the result is 0, which
    // SetUpPurchaseText takes as "leave the item's cost alone".
    return owned < sizeof(kWeaponPrices) / sizeof(kWeaponPrices[0]) ? kWeaponPrices[owned] : 0;
}

std::string GameStateWeapons::PremiumAmountText(int cost)
{
    // A blank before a single digit keeps "x 9" as wide as "x16" on the button.
    return (cost < 10 ? "x " : "x") + std::to_string(cost);
}

void GameStateWeapons::GetItemList(SegmentColour::Colour colour, std::vector<InventoryItem*>& items) const
{
    using namespace GameStateWeaponsLocal;
    // Cleared even without a store, so the caller never sees items left from an earlier call.
    items.clear();
    if (Inventory* store = m_host.GetInventory())
    {
        store->GetItemGroup(WeaponGroupName(colour), items);
    }
}

InventoryItem* GameStateWeapons::GetItemBySwipiePage(int page) const
{
    using namespace GameStateWeaponsLocal;
    // Page 0 is the armour page and has no item, so the buy and equip buttons do nothing there.
    if (page <= 0)
    {
        return nullptr;
    }
    std::vector<InventoryItem*> items;
    GetItemList(m_currentColour, items);
    // Weapon pages start at 1: page 3 is items[2]. With five items, page 5 is the last that gives
    // one and page 6 gives null.
    return static_cast<size_t>(page) <= items.size() ? items[static_cast<size_t>(page - 1)] : nullptr;
}

void GameStateWeapons::Enter()
{
    using namespace GameStateWeaponsLocal;
    if (EntityManager* manager = EntityManager::GetInstance())
    {
        manager->DestroyAllEntities();
    }
    if (m_screen == nullptr)
    {
        // The screen is loaded on the first entry only and kept while m_screen is set; later
        // entries reuse it.
        LoadScreen();
        if (m_screen != nullptr)
        {
            m_screen->SetIsEnabled(true);
        }
    }
    m_pendingHints.clear();
    for (char const* name : kAtlases)
    {
        if (GamePropertyTextureAtlas* atlas = Atlas(name))
        {
            atlas->LoadTextureData();
            atlas->InstantiateDeferredTextures();
        }
    }
    GameCamera* camera = m_host.GetGameCamera();
    if (camera != nullptr)
    {
        camera->SetPosition(_Vector3<float>(0.0f, 0.0f, kMenuCameraHeight));
        camera->SetTarget(_Vector3<float>(0.0f, 0.0f, 0.0f));
    }
    if (SnakeSegment::Builder* builder = SegmentBuilder())
    {
        // The atlas packs the icons and turrets of the weapons equipped now, which the robot's
        // world has not heard of since the last fight.
        GadgetControl* loadout = m_host.GetGadgetControl();
        SnakeWorld& world = SnakeWorld::GetInstance();
        // Without a loadout the robot's world keeps the weapons it has, and the atlas is still
        // generated from them.
        for (int colour = 0; loadout != nullptr && colour < SnakeWorld::kBodyColourCount; ++colour)
        {
            world.m_weapons[colour] = loadout->GetWeaponEquipped(static_cast<SegmentColour::Colour>(colour));
        }
        if (loadout != nullptr)
        {
            world.m_gadgetProperties = loadout->GetProperties();
        }
        builder->GenerateAtlas();
    }
    ShowRenderTarget(m_host, Find(m_screen, kDemoTexture));
    m_swipie = FindAs<Vantle::ComponentSwipie>(m_screen, kSwipie);
    if (m_swipie != nullptr)
    {
        // Entered again and again, the swipe view keeps this state as its only listener.
        m_swipie->GetOnCurrentPageChangedEvent().RemoveAllListeners();
        m_swipie->GetOnCurrentPageChangedEvent().AddListener(
            Vantle::UIEvent<bool&>::Listener(this, &GameStateWeapons::OnPageChange));
    }
    // Remembered pages last for one visit. Clearing them here lets ChangeCurrentTab choose by new
    // or equipped weapon the first time a tab is opened.
    m_rememberedPages.fill(-1);
    SetMusicVolume(m_host, kArmouryMusicVolume);
    UpdateTabIcons();
    PlayerSaveData* player = Player(m_parts);
    // Has to be known before ChangeCurrentTab below, which opens the armour page on a first visit.
    m_firstVisit = player != nullptr && !player->IsHintDisplayed(kFirstVisitHint);
    SegmentColour::Colour first = SegmentColour::red;
    std::list<_GamePropertyPtr<WeaponItemProperties>> fresh;
    GadgetControl* loadout = m_host.GetGadgetControl();
    // The order of the tests matters: front() on an empty list is undefined, so it is read only
    // after GetNewWeapons has reported success. Without a new weapon the red tab opens.
    if (loadout != nullptr && loadout->GetNewWeapons(fresh) && fresh.front())
    {
        first = fresh.front()->m_colour;
    }
    ChangeCurrentTab(first, true);
    // Cleared on each entry so that Update fires the online event again for this visit.
    m_online = false;
    Fire(m_screen, kOffline);
    if (camera != nullptr)
    {
        camera->SetPosition(_Vector3<float>(0.0f, 0.0f, 0.0f));
    }
    if (player != nullptr)
    {
        player->SendFirstAnalytic(kFirstVisitArmouryAnalytic, [] { GameAnalytics::EventRecord(kFirstVisitEvent).Send(); });
    }
}

void GameStateWeapons::Exit()
{
    using namespace GameStateWeaponsLocal;
    GadgetControl* loadout = m_host.GetGadgetControl();
    PlayerSaveData* player = Player(m_parts);
    // The equipped weapons are copied to the player's data ahead of SaveGame below, as are the
    // hints; anything set after that call would miss this save.
    if (loadout != nullptr && player != nullptr)
    {
        for (int colour = 0; colour < kColourCount; ++colour)
        {
            player->SetWeaponEquipped(colour, loadout->GetWeaponEquipped(static_cast<SegmentColour::Colour>(colour))._GetPtr());
        }
    }
    if (player != nullptr)
    {
        // The list may hold the same hint more than once, since each refill of a page adds it
        // again; marking it repeatedly changes nothing further.
        for (Vantle::AsciiString const& hint : m_pendingHints)
        {
            player->SetHintDisplayed(hint._GetPtr());
        }
        // The first visit lasts until the player leaves: every tab opens on its armour page until
        // then, and from the next visit on each opens on its weapons.
        player->SetHintDisplayed(kFirstVisitHint);
    }
    m_pendingHints.clear();
    m_host.SaveGame();
    if (SnakeSegment::Builder* builder = SegmentBuilder())
    {
        // The equipped weapons may have changed during the visit, and the atlas packs their icons
        // and turrets, so the one generated in Enter may be out of date.
        builder->SetAtlasRebuildRequired();
    }
    StopWeaponDemo();
    SetMusicVolume(m_host, kFullMusicVolume);
    for (char const* name : kAtlases)
    {
        if (GamePropertyTextureAtlas* atlas = Atlas(name))
        {
            atlas->UnloadTextureData();
        }
    }
}

void GameStateWeapons::Update(float dt)
{
    using namespace GameStateWeaponsLocal;
    if (Vantle::Component* info = Find(m_screen, kFreeWeaponInfo))
    {
        Inventory* store = m_host.GetInventory();
        unsigned long long now = 0;
        unsigned long long next = 0;
        std::string text;
        // The times are unsigned, so once the rotation time has passed, next - now would wrap to a
        // huge number; the countdown stays at zero instead. If either time is unknown or the text
        // entry is absent, the label keeps its last text.
        if (store != nullptr && store->GetCurrentServerTime(now) && store->GetInventoryRotationNextTime(next) &&
            FormatCountdown(next > now ? next - now : 0, text))
        {
            SetPlainText(info, text);
        }
        if (!m_online)
        {
            // Fired once per visit, on the first update that finds the label; m_online holds it
            // back on later frames.
            Fire(m_screen, kOnline);
            m_online = true;
        }
    }
    UpdateWeaponDemo(dt);
}

void GameStateWeapons::UpdateTabIcons()
{
    using namespace GameStateWeaponsLocal;
    Vantle::Component* tabs = Find(m_screen, kTabContainer);
    GadgetControl* loadout = m_host.GetGadgetControl();
    if (tabs == nullptr || loadout == nullptr)
    {
        return;
    }
    for (int colour = 0; colour < kColourCount; ++colour)
    {
        Vantle::Component* tab = Find(tabs, kColourNames[colour]);
        Vantle::Component* icon = Find(tab, kTabIcon);
        WeaponItemProperties* weapon = FindWeapon(loadout, loadout->GetWeaponEquipped(static_cast<SegmentColour::Colour>(colour)));
        // A colour whose equipped weapon is not found in the loadout's list keeps the icon it
        // already shows.
        if (icon != nullptr && weapon != nullptr)
        {
            SetWeaponIcon(icon, weapon);
        }
    }
}

void GameStateWeapons::OnPageChange(Vantle::Component*, bool&)
{
    using namespace GameStateWeaponsLocal;
    if (m_swipie != nullptr && IsColour(m_currentColour))
    {
        // Recorded under the colour being shown, so returning to a tab, or refilling it after a
        // purchase, can go back to the same page.
        m_rememberedPages[static_cast<size_t>(m_currentColour)] = m_swipie->GetCurrentPage();
    }
}

// Fills the pages of a colour and moves to the one that should be shown. With `resize` the page
// count is worked out again and the demo restarted; without it the present count and the running
// demo are kept, as after buying or equipping.
void GameStateWeapons::ChangeCurrentTab(SegmentColour::Colour colour, bool resize)
{
    using namespace GameStateWeaponsLocal;
    // Set before the pages are filled: SetUpPurchaseText and GetItemBySwipiePage take the colour
    // from this member, not from an argument.
    m_currentColour = colour;
    if (m_swipie == nullptr)
    {
        return;
    }
    std::vector<InventoryItem*> items;
    GetItemList(colour, items);
    if (resize)
    {
        // One page more than there are weapons, for the armour page: five weapons make six pages,
        // 0 to 5.
        m_pageCount = static_cast<int>(items.size()) + 1;
        m_swipie->ResizePageArray(static_cast<unsigned long>(m_pageCount));
        // Coming from a colour with more weapons, the current page may lie past the new end; it is
        // moved to the last page before the demo starts for it.
        if (m_swipie->GetCurrentPage() > m_pageCount - 1)
        {
            m_swipie->SetCurrentPage(m_pageCount - 1, true);
        }
        StopWeaponDemo();
        StartWeaponDemo();
    }
    PlayerSaveData* player = Player(m_parts);
    u32 const equippedHash = player != nullptr ? player->GetWeaponEquipped(colour) : 0u;
    int newPage = -1;
    int equippedPage = -1;
    for (int index = 0; index < m_pageCount; ++index)
    {
        Vantle::Component* page = m_swipie->GetPage(index);
        if (index == 0)
        {
            SetupArmourPage(colour, page);
            Play(page, "left");
            continue;
        }
        InventoryItem* item = static_cast<size_t>(index) <= items.size() ? items[static_cast<size_t>(index - 1)] : nullptr;
        if (item == nullptr)
        {
            // Without `resize` the count may exceed the present list; a page with no item behind
            // it is left untouched.
            continue;
        }
        // SetupWeaponPage must stay the first operand. It fills the page as well as telling
        // whether the weapon is new, and with the operands swapped every page after the first new
        // weapon would stay unfilled.
        if (SetupWeaponPage(colour, page, item) && newPage < 0)
        {
            newPage = index;
        }
        if (equippedHash != 0 && HashOf(item->GetPropertyID()) == equippedHash)
        {
            equippedPage = index;
        }
        Play(page, index == m_pageCount - 1 ? "right" : "middle");
    }
    int target = 0;
    int const remembered = GetRememberedPage(colour);
    // The first rule that applies wins: the armour page on a first visit, the page last looked at
    // on this tab, the first new weapon, the equipped weapon. If none applies the target stays 0.
    if (m_firstVisit)
    {
        target = 0;
    }
    else if (remembered != -1)
    {
        target = remembered;
    }
    else if (newPage >= 0)
    {
        target = newPage;
    }
    else if (equippedPage >= 0)
    {
        target = equippedPage;
    }
    // Read after the correction to the last page above, so the comparison below sees only the jump
    // to the target.
    int const shownBeforeJump = m_swipie->GetCurrentPage();
    m_swipie->SetCurrentPage(target, true, true);
    // The swipe view reports no page change for its first page after loading, so the screen's
    // own restart of the demo would not come: the page opened must get its demo here.
    if (resize && m_swipie->GetCurrentPage() != shownBeforeJump)
    {
        StopWeaponDemo();
        StartWeaponDemo();
    }
    PlayFocus();
}

// Gives each page an animation by its distance from the current one. With page 1 current out of
// seven, the pages play focus1, focus0, focus1, focus2, focus3, focus4 and focus4. The swipe view
// must exist; ChangeCurrentTab checks it before calling.
void GameStateWeapons::PlayFocus()
{
    using namespace GameStateWeaponsLocal;
    int const current = m_swipie->GetCurrentPage();
    for (int index = 0; index < m_pageCount; ++index)
    {
        int const distance = std::min(std::abs(index - current), kMaxFocus);
        Play(m_swipie->GetPage(index), ("focus" + std::to_string(distance)).c_str());
    }
}

// Refills just the page on show, leaving the page position, the other pages and the demo alone.
void GameStateWeapons::RefreshCurrentTab()
{
    using namespace GameStateWeaponsLocal;
    if (m_swipie == nullptr)
    {
        return;
    }
    int const index = m_swipie->GetCurrentPage();
    Vantle::Component* page = m_swipie->GetPage(index);
    if (index == 0)
    {
        SetupArmourPage(m_currentColour, page);
    }
    else if (index > 0)
    {
        SetupWeaponPage(m_currentColour, page, GetItemBySwipiePage(index));
    }
}

void GameStateWeapons::SetupArmourPage(SegmentColour::Colour colour, Vantle::Component* page)
{
    using namespace GameStateWeaponsLocal;
    if (page == nullptr || !IsColour(colour))
    {
        return;
    }
    Fire(page, "@armour");
    // Red gives the text key "ARMOUR_RED_TITLE", used for all three headings.
    std::string const title = "ARMOUR_" + UpperCase(kColourNames[colour]) + "_TITLE";
    for (char const* heading : kHeadings)
    {
        SetText(Find(page, heading), title);
    }
    Fire(page, std::string("@") + kColourNames[colour]);
    int const level = m_host.GetColourLevel(colour);
    Fire(page, "@armourLevel" + std::to_string(level));
    GadgetControl* loadout = m_host.GetGadgetControl();
    GadgetProperties* tables = loadout != nullptr ? loadout->GetProperties() : nullptr;
    std::string text;
    if (Vantle::Component* current = Find(page, "@armourLevel"))
    {
        // Both the text key and the number depend on the level: level 2 uses
        // "MENU_LEVEL_2_EXTENDED" with that level's factor as a percentage.
        if (FormatBonus("MENU_LEVEL_" + std::to_string(level) + "_EXTENDED", ArmourFactor(tables, level), text))
        {
            SetPlainText(current, text);
        }
    }
    if (level + 1 > kMaxArmourLevel)
    {
        return;
    }
    if (Vantle::Component* next = Find(page, "@nextBonus"))
    {
        if (FormatBonus("MENU_PLUS_ARMOUR", ArmourFactor(tables, level + 1), text))
        {
            SetPlainText(next, text);
        }
    }
    Inventory* store = m_host.GetInventory();
    Vantle::Component* cost = Find(page, "@changeGadgetCost");
    // The first upgrade of the colour's group not yet owned is taken as the next one to buy; for
    // red the group is "RedUpgrades". Its own cost is shown, without the repricing that weapons
    // get.
    InventoryItem* upgrade =
        store != nullptr ? store->GetFirstUnownedItemInGroup(Vantle::AsciiString((Capitalised(kColourNames[colour]) + "Upgrades").c_str()))
                         : nullptr;
    if (cost != nullptr && upgrade != nullptr)
    {
        SetPlainText(cost, "x" + std::to_string(upgrade->GetCost()));
    }
}

// Fills one page with a weapon and returns whether it is new to the player. Everything is set
// again on each call, because the same page serves other colours and is refilled after a purchase.
bool GameStateWeapons::SetupWeaponPage(SegmentColour::Colour colour, Vantle::Component* page, InventoryItem* item)
{
    using namespace GameStateWeaponsLocal;
    if (page == nullptr || item == nullptr || !IsColour(colour))
    {
        return false;
    }
    WeaponItemProperties* weapon = FindWeapon(m_host.GetGadgetControl(), item->GetPropertyID());
    PlayerSaveData* player = Player(m_parts);
    bool isNew = false;
    if (weapon != nullptr && !weapon->m_updateVersionHint.IsEmpty() && player != nullptr &&
        !player->IsHintDisplayed(weapon->m_updateVersionHint._GetPtr()))
    {
        isNew = true;
        // The hint is only queued here and marked as displayed in Exit. Marked at once, the weapon
        // would stop being new at the next refill and lose its badge during the same visit.
        m_pendingHints.push_back(weapon->m_updateVersionHint);
    }
    if (Vantle::Component* badge = Find(page, "@newWeapon"))
    {
        badge->SetIsEnabled(isNew);
    }
    // Weapon pages fire the colour with a capital, "@Red", while armour pages fire it as "@red";
    // the two must be kept apart.
    Fire(page, "@" + Capitalised(kColourNames[colour]));
    if (weapon != nullptr)
    {
        for (char const* heading : kHeadings)
        {
            SetText(Find(page, heading), weapon->m_title._GetPtr());
        }
        SetText(Find(page, "@weaponDesc.desc"), weapon->m_description._GetPtr());
        SetText(Find(page, "@weaponStats"), weapon->m_stats._GetPtr());
        for (char const* icon : kIcons)
        {
            SetWeaponIcon(Find(page, icon), weapon);
        }
    }
    ShowRenderTarget(m_host, Find(page, kDemoTexture));
    Fire(page, "@weapon");
    SetUpPurchaseText(Find(page, kPriceText), Find(page, kPriceAmount), Vantle::AsciiString(), item);

    bool const owned = item->GetNumberOwned() >= 1;
    bool const onLoan = m_host.IsWeaponOnLoan(item->GetID());
    bool const equipped = player != nullptr && player->GetWeaponEquipped(colour) == HashOf(item->GetPropertyID());
    // Ownership is tested before the loan, so an owned weapon that is also on loan gets the plain
    // equip states. A weapon that is neither owned nor on loan is offered for sale.
    char const* state = owned ? (equipped ? "@equipped" : "@equip")
                              : (onLoan ? (equipped ? "@equippedFreePrisms" : "@equipFreePrisms") : "@sellPrisms");
    Fire(page, state);
    // This second event covers the four combinations of loan and ownership: an owned weapon on
    // loan fires "@freeOwned", one merely on loan "@free".
    Fire(page, onLoan ? (owned ? "@freeOwned" : "@free") : (owned ? "@owned" : "@notOwned"));
    return isNew;
}

// Reprices the item by how many weapons of the current colour are owned, then shows the cost. With
// two owned the price becomes 28 and the label "x28". If either label is absent the item is not
// repriced.
void GameStateWeapons::SetUpPurchaseText(Vantle::Component* text, Vantle::Component* amount, Vantle::AsciiString const&,
                                         InventoryItem* item)
{
    using namespace GameStateWeaponsLocal;
    Inventory* store = m_host.GetInventory();
    if (text == nullptr || amount == nullptr || item == nullptr || store == nullptr)
    {
        return;
    }
    int const price = WeaponPriceForOwned(store->GetTotalItemsOwnedInGroup(WeaponGroupName(m_currentColour)));
    if (price > 0)
    {
        store->ChangeItemCost(item, price);
    }
    SetPlainText(amount, PremiumAmountText(item->GetCost()));
}

void GameStateWeapons::PurchaseButtonPressed()
{
    using namespace GameStateWeaponsLocal;
    // The item is looked up at the moment of the press from the page on show, so it follows the
    // tab and page the player is on.
    InventoryItem* item = m_swipie != nullptr ? GetItemBySwipiePage(m_swipie->GetCurrentPage()) : nullptr;
    Inventory* store = m_host.GetInventory();
    if (item == nullptr || store == nullptr)
    {
        return;
    }
    // The outcome arrives in BuyItemCallback; nothing is equipped or redrawn here.
    store->Purchase(item, Inventory::PurchaseDelegate(this, &GameStateWeapons::BuyItemCallback), true);
}

void GameStateWeapons::BuyItemCallback(InventoryItem* item, bool success)
{
    using namespace GameStateWeaponsLocal;
    if (!success || item == nullptr)
    {
        return;
    }
    // Refilling the pages reprices the colour's weapons: the price charged is the one asked now.
    int const charged = item->GetCost();
    // The wallet calls this before it takes the price, with the item counted as owned: the
    // loadout refuses a weapon the player does not own, so nothing unpaid is ever equipped.
    if (GadgetControl* loadout = m_host.GetGadgetControl())
    {
        loadout->SetWeaponEquipped(m_currentColour, item->GetPropertyID(), true);
    }
    PlayCue(m_host, kBuyCue);
    // The colour now counts one more owned weapon, so this refill raises the price of its other
    // weapons as well as switching the buttons.
    ChangeCurrentTab(m_currentColour, false);
    UpdateTabIcons();
    // A value outside the table reports an empty colour name instead of reading past the array.
    char const* colourName = IsColour(m_currentColour) ? kColourNames[m_currentColour] : "";
    PlayerSaveData* player = Player(m_parts);
    if (player != nullptr)
    {
        // The lambda captures the locals by reference, so it may only run before this function
        // returns.
        player->SendFirstAnalytic(kFirstPrismSpendAnalytic, [&] {
            GameAnalytics::EventRecord(kFirstWeaponSpendEvent)
                .Set("WEAPON_COLOUR", colourName)
                .Set("WEAPON_NAME", item->GetPropertyID()._GetPtr())
                .Send();
        });
    }
    // Reports the price saved before the refill: for the first weapon of a colour that is 9, while
    // the item's cost has since been changed to 16.
    GameAnalytics::EventRecord(kWeaponSpendEvent)
        .Set("WEAPON_COLOUR", colourName)
        .Set("WEAPON_NAME", item->GetPropertyID()._GetPtr())
        .Set("WEAPON_COST", static_cast<long long>(charged))
        .Send();
    Inventory::RequestPrismSpendTag("prism_spend_weapon_unlock");
}

void GameStateWeapons::EquipButtonPressed()
{
    using namespace GameStateWeaponsLocal;
    InventoryItem* item = m_swipie != nullptr ? GetItemBySwipiePage(m_swipie->GetCurrentPage()) : nullptr;
    GadgetControl* loadout = m_host.GetGadgetControl();
    if (item == nullptr || loadout == nullptr)
    {
        return;
    }
    // The loadout is changed before the pages and tab icons are refreshed, since UpdateTabIcons
    // reads the equipped weapon back from it.
    loadout->SetWeaponEquipped(m_currentColour, item->GetPropertyID(), true);
    ChangeCurrentTab(m_currentColour, false);
    UpdateTabIcons();
}
