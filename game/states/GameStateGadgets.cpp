/*
 * Fills and runs the gadget screen, a swipe view whose page index doubles as the slot number.
 * Enter loads the screen, sizes and fills the pages through InitPages and SetUpPerkPage, then
 * picks the page to open on from the capital progression. RefreshPage fills a single page again,
 * and RespecButtonPressed hands the current page's slot and its store item to the gadget picker.
 * Draw interleaves the UI layers with the particle effects started on them. The screen and swipe
 * view pointers are set in Enter and cleared in Exit, so methods that need them return early
 * outside that span.
 */
#include "GameStateGadgets.h"

#include "GadgetPicker.h"

#include "core/text/StringHash.h"
#include "game/base/GameCamera.h"
#include "game/base/GamePropertyTexture.h"
#include "game/base/GameStateMachine.h"
#include "game/base/GameTextUtilities.h"
#include "game/store/GadgetControl.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/ui/GameUIComponents.h"
#include "game/world/ContinentProperties.h"
#include "game/world/GameSave.h"
#include "game/world/GameParts.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/WorldManager.h"
#include "renderer/DisplayManager.h"
#include "renderer/MatrixManager.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "scene/particles/MagicParticleSystem.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"

#include <algorithm>
#include <string>

namespace
{
namespace GameStateGadgetsLocal
{
using namespace GameUIComponents;

// The full path serves Enter, which keeps the result in m_swipie; the "@" name below serves
// InitPages, which searches anew.
const char* const kSwipiePath = "Perks.ComponentSwipie";
const char* const kSwipie = "@ComponentSwipie";
const char* const kLockedString = "MENU_GADGET_LOCKED";
const char* const kPrestigeTitle = "GADGET_TIER_6";
const char* const kRespecItemPrefix = "GadgetRespec";
const char* const kDescriptions[] = {"@descLeft", "@descRight"};
const char* const kCostButton = "@changeGadgetButton";
const char* const kCost = "@changeGadgetCost";
// Particle effects are drawn for the layers 0 to 13; the UI's other layers are drawn without them.
const int kUILayerCount = 14;

// Without a world the progression counts as 0, so slot 0 shows as the next to open and slots 1 to
// 5 as locked.
int CapitalProgression(WorldManager* world)
{
    return world != nullptr ? world->GetProgress().m_capitalProgression : 0;
}

void SetItemIcon(Vantle::Component* icon, GadgetItemProperties const& item)
{
    float const uvPos[2] = {item.m_shopTexUVPos.x, item.m_shopTexUVPos.y};
    float const uvSize[2] = {item.m_shopTexUVSize.x, item.m_shopTexUVSize.y};
    // An item without an icon texture passes an empty path on.
    SetIcon(icon, item.m_shopIconTex ? item.m_shopIconTex->m_filePath : Vantle::AsciiString(), uvPos, uvSize);
}
} // namespace GameStateGadgetsLocal
} // namespace

InventoryItem* GameStateGadgets::RespecItem(Inventory* store, GadgetSlotType slot)
{
    // Slots count from 0 but the store's item names from 1: slot 0 gives "GadgetRespec1" and slot
    // 6 "GadgetRespec7".
    std::string const name = GameStateGadgetsLocal::kRespecItemPrefix + std::to_string(slot + 1);
    return store != nullptr ? store->GetItem(Vantle::AsciiString(name.c_str())) : nullptr;
}

GameStateGadgets::GameStateGadgets(IGameHost& host, GameParts const& parts) : State(GAME_STATE_GADGETS), m_host(host), m_parts(parts), m_swipie(nullptr) {}

int GameStateGadgets::OpeningPage(int capitalProgression, int pageCount)
{
    if (capitalProgression < 2)
    {
        return 0;
    }
    // The page of the last slot opened; a progression past the pages would ask for the page
    // count itself, which the swipe view has not: the request is refused.
    int const page = capitalProgression - 1;
    // With 7 pages, progression 3 opens page 2 and 7 opens page 6, while 8 asks for page 7 and
    // gives -1. Progressions 0 and 1 have already returned page 0.
    return page < pageCount ? page : -1;
}

std::string GameStateGadgets::RespecPriceText(int price)
{
    // A negative price is raised to 0 before the cast, which would otherwise wrap it to a huge
    // unsigned number.
    return CreatePrismString(static_cast<u64>(std::max(price, 0)));
}

void GameStateGadgets::Enter()
{
    using namespace GameStateGadgetsLocal;
    LoadScreen();
    if (m_screen != nullptr)
    {
        m_screen->SetIsEnabled(true);
    }
    m_swipie = FindAs<Vantle::ComponentSwipie>(m_screen, kSwipiePath);
    if (m_swipie == nullptr)
    {
        return;
    }
    // The pages must be sized and filled first, because the opening page is checked against the
    // page count read on the next line.
    InitPages();
    int const page = OpeningPage(CapitalProgression(m_host.GetWorldManager()), m_swipie->GetNumPages());
    // On -1 the swipe view stays on the page it already shows.
    if (page >= 0)
    {
        m_swipie->SetCurrentPage(page, true, true);
    }
}

void GameStateGadgets::InitPages()
{
    using namespace GameStateGadgetsLocal;
    Vantle::ComponentSwipie* swipie = FindAs<Vantle::ComponentSwipie>(m_screen, kSwipie);
    if (swipie == nullptr)
    {
        return;
    }
    swipie->ResizePageArray(kPageCount);
    // The loop stops at the smaller of the view's page count and the last slot, since each index
    // is used both as a page and as a slot.
    for (int index = 0; index < swipie->GetNumPages() && index <= kPrestigeSlot; ++index)
    {
        SetUpPerkPage(index, swipie->GetPage(index));
    }
}

void GameStateGadgets::FillSlotNumbers(GadgetSlotType slot, Vantle::Component* page)
{
    using namespace GameStateGadgetsLocal;
    // The trigger carries the slot counted from 0, the visible numbers count from 1: slot 2 fires
    // "@2" and shows 3 on both sides.
    Fire(page, "@" + std::to_string(slot));
    SetPlainText(Find(page, "@sectionNumberLeft"), std::to_string(slot + 1));
    SetPlainText(Find(page, "@sectionNumberRight"), std::to_string(slot + 1));
}

// Perks are read from index 0 upward until one is missing or three are found, so the return value
// is the length of the unbroken run from the start. It is 0 without a loadout or a page.
int GameStateGadgets::FillPerks(IGameHost& host, GameParts const& parts, GadgetSlotType slot, Vantle::Component* page, bool markEquipped)
{
    using namespace GameStateGadgetsLocal;
    GadgetControl* loadout = host.GetGadgetControl();
    if (loadout == nullptr || page == nullptr)
    {
        return 0;
    }
    u32 const equipped = parts.GetGameSave().GetPlayerSaveData().GetGadgetEquipped(slot);
    int found = 0;
    for (; found < kPerksShown; ++found)
    {
        _GamePropertyPtr<GadgetItemProperties> item = loadout->GetGadgetItemProp(slot, found);
        if (!item)
        {
            // A gap ends the list: if perk 1 is missing, perk 2 is not looked at.
            break;
        }
        Vantle::Component* holder = Find(page, "@perk" + std::to_string(found + 1));
        SetText(Find(holder, "@gadgetHeading"), item->m_title._GetPtr());
        SetText(Find(holder, "@gadgetDesc"), item->m_description._GetPtr());
        SetItemIcon(Find(holder, "@icon"), *item);
        if (markEquipped)
        {
            Vantle::AsciiString const& id = item->GetID();
            // The save holds the equipped gadget as a hash of its ID, so the item's ID is hashed
            // for the comparison. An empty ID counts as 0 and matches a saved 0.
            u32 const hash = id.IsEmpty() ? 0u : StringHash(id._GetPtr(), static_cast<int>(id.GetLength()));
            Fire(holder, hash == equipped ? "@selected" : "@unselected");
        }
    }
    // With no perk or just one, neither layout trigger fires.
    if (found == kPerksShown)
    {
        Fire(page, "@3perks");
    }
    else if (found == 2)
    {
        Fire(page, "@2perks");
    }
    return found;
}

void GameStateGadgets::SetUpPerkPage(GadgetSlotType slot, Vantle::Component* page)
{
    using namespace GameStateGadgetsLocal;
    if (page == nullptr)
    {
        return;
    }
    FillSlotNumbers(slot, page);
    WorldManager* world = m_host.GetWorldManager();
    CapitalProperties* capital = world != nullptr ? world->GetCapitalProps(slot) : nullptr;
    // The capital's name is a key of the string table: the player reads it translated.
    std::string name = capital != nullptr ? capital->m_name._GetPtr() : "";
    std::string translated;
    // A name without an entry in the string table is shown as it stands.
    if (LookUpString(name.c_str(), translated))
    {
        name = translated;
    }
    std::string unlock;
    if (FormatString(kLockedString, &name, 1, unlock))
    {
        SetPlainText(Find(page, "@unlockText"), unlock);
    }
    // The prestige slot has no equipped gadget or perks to list: both descriptions take a fixed
    // title, and its lock follows the prestige rules instead of the comparison below.
    if (slot == kPrestigeSlot)
    {
        SetUpPrestigePage(page);
        for (char const* description : kDescriptions)
        {
            SetText(Find(page, description), kPrestigeTitle);
        }
    }
    else
    {
        GadgetControl* loadout = m_host.GetGadgetControl();
        u32 const equippedHash = m_parts.GetGameSave().GetPlayerSaveData().GetGadgetEquipped(slot);
        // If no item is found for the saved hash, or there is no loadout, the pointer is empty and
        // both descriptions are blanked.
        _GamePropertyPtr<GadgetItemProperties> equipped =
            loadout != nullptr ? loadout->GetGadgetItemPropFromHash(equippedHash) : _GamePropertyPtr<GadgetItemProperties>();
        for (char const* description : kDescriptions)
        {
            SetText(Find(page, description), equipped ? equipped->m_title._GetPtr() : "");
        }
        FillPerks(m_host, m_parts, slot, page, true);
        int const progression = CapitalProgression(m_host.GetWorldManager());
        // A slot is open once the progression exceeds its index. At progression 2, slots 0 and 1
        // fire nothing, slot 2 fires "@nextLocked" and slots 3 to 5 fire "@locked".
        if (progression < slot)
        {
            Fire(page, "@locked");
        }
        else if (progression == slot)
        {
            Fire(page, "@nextLocked");
        }
    }
    Vantle::Component* cost = Find(Find(page, kCostButton), kCost);
    // The store is asked only if the page has a cost text, and without a matching item that text
    // is left unchanged.
    if (InventoryItem* respec = cost != nullptr ? RespecItem(m_host.GetInventory(), slot) : nullptr)
    {
        SetPlainText(cost, RespecPriceText(respec->GetCost()));
    }
}

void GameStateGadgets::SetUpPrestigePage(Vantle::Component* page)
{
    using namespace GameStateGadgetsLocal;
    WorldManager* world = m_host.GetWorldManager();
    if (world == nullptr)
    {
        return;
    }
    world->SetUpPretigeMedalUI(page);
    // Availability is tested first and wins over the lock. The lock needs both a progression of at
    // most 6 and prestige level 0, so a player at level 1 with progression 0 gets neither trigger.
    if (world->IsPrestigeAvailable())
    {
        Fire(page, "@prestigeAvailable");
    }
    else if (CapitalProgression(world) <= kPrestigeSlot && world->GetProgress().GetPrestigeLevel() == 0)
    {
        Fire(page, "@locked");
    }
}

void GameStateGadgets::RefreshPage(GadgetSlotType slot)
{
    if (m_swipie != nullptr && m_screen != nullptr)
    {
        // The whole page is set up again, so its triggers fire again too.
        SetUpPerkPage(slot, m_swipie->GetPage(slot));
    }
}

void GameStateGadgets::RespecButtonPressed()
{
    GadgetPicker* picker = m_host.GetGadgetPicker();
    if (m_swipie == nullptr || picker == nullptr)
    {
        return;
    }
    int const slot = m_swipie->GetCurrentPage();
    // If the store has no item for this slot, the picker stays closed.
    if (InventoryItem* item = RespecItem(m_host.GetInventory(), slot))
    {
        picker->Show(slot, item);
    }
}

void GameStateGadgets::Update(float dt)
{
    if (Vantle::MagicParticleSystem* particles = m_host.GetParticleSystem())
    {
        particles->Update(dt);
    }
}

void GameStateGadgets::Draw()
{
    Vantle::UserInterfaceManager* ui =
        Vantle::UserInterfaceManager::IsInstanceValid() ? Vantle::UserInterfaceManager::GetInstance() : nullptr;
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    if (ui == nullptr || display == nullptr)
    {
        return;
    }
    GameCamera* camera = m_host.GetMenuCamera();
    Vantle::IVantleParticleSystem* particles = m_host.GetParticles();
    _Matrix44<float> uiView;
    _Matrix44<float> uiProjection;
    ui->GetViewMatrices(uiView, uiProjection);
    // The effects lay their quads along the menu camera's view; without it, along the UI's own.
    _Matrix44<float> viewProjection = uiView * uiProjection;
    if (camera != nullptr)
    {
        // The camera is set up for the UI before its matrices are read for the product below.
        camera->SetupCameraUI(false);
        viewProjection = (*camera->GetViewMatrix()) * (*camera->GetProjectionMatrix());
    }
    for (u32 i = 0; i < ui->GetDrawLayerCount(); ++i)
    {
        i32 const layer = ui->GetDrawLayerNumberAt(i);
        // The layer is drawn before its effects, which therefore cover it and are covered by the
        // next layer.
        ui->Draw(layer);
        if (particles == nullptr || layer < 0 || layer >= GameStateGadgetsLocal::kUILayerCount)
        {
            continue;
        }
        // An effect a screen starts on a layer shows over that layer and under the next.
        display->SetCullMode(Vantle::VANTLECULL_NONE);
        // With depth test and depth writing off, drawing order alone decides what lies on top.
        display->SetDepthBuffer(false);
        display->SetDepthBufferWrite(false);
        display->SetAlphaBlend(true);
        // The stacks get the UI's projection with identity view and world, while the camera's
        // combined matrix goes to Render as an argument. The upload has to come before Render for
        // these to take effect.
        MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION, uiProjection);
        MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_VIEW, _Matrix44<float>::Identity);
        MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD, _Matrix44<float>::Identity);
        MatrixManager::_UploadCurrentMatrices(false);
        particles->Render(static_cast<unsigned int>(layer), viewProjection, nullptr, nullptr);
        // The UI draws from the identity matrices.
        MatrixManager::ResetAllStacks();
        MatrixManager::_UploadCurrentMatrices(false);
    }
}

void GameStateGadgets::Exit()
{
    // A picker opened here leaves with the screen, however the screen is left.
    if (GadgetPicker* picker = m_host.GetGadgetPicker())
    {
        picker->Close();
    }
    if (m_screen != nullptr && Vantle::UserInterfaceManager::IsInstanceValid())
    {
        // The screen is removed by its ID through the manager, so the ID must be read before the
        // pointer is cleared.
        Vantle::UserInterfaceManager::GetInstance()->RemoveScreenDelayed(m_screen->GetId());
    }
    // Clearing both pointers turns later calls of RefreshPage and RespecButtonPressed into no-ops
    // until the next Enter.
    m_screen = nullptr;
    m_swipie = nullptr;
}
