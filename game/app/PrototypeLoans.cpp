/*
 * Lends the player one weapon of each of six colours, chosen by arithmetic from the inventory's
 * rotation index. The chosen set is not kept: GetLoanWeapons works it out afresh on each call, and
 * the other methods build on it, so they agree while the index and the item groups stay the same.
 * UpdateLoanWeapons puts the loans into the loadout and can note the rotation in the save.
 * ShouldDisplayWeaponNotification compares that note with the inventory, and
 * ShowWeaponNotification equips, notes, reports and then fills the screen.
 */
#include "game/app/Prototype.h"

#include "core/runtime/Event.h"
#include "definitions/properties/UIPropertyMapEntryGeneric.h"
#include "game/base/GamePropertyEnums.h"
#include "game/base/GamePropertyTexture.h"
#include "game/store/WeaponItemProperties.h"
#include "game/ui/GameUIComponents.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
namespace PrototypeLoansLocal
{
// A colour's position in the table is also cast to SegmentColour::Colour below, so the names must
// keep the order of that enum.
const int kLoanColourCount = 6;
// The colour names the loan groups and the notification's children are named by.
const char* const kColourNames[kLoanColourCount] = {"red", "orange", "yellow", "green", "blue", "purple"};
// The step of the engine's generator, run on a local state so that every device draws alike.
const unsigned long long kLoanDrawMultiplier = 0x5D588B656C078965ULL;
const unsigned long long kLoanDrawIncrement = 2531011ULL;
const char* const kGameState = "game";
const char* const kIntroState = "Intro";
const char* const kNotificationScreen = "weaponNotification";
const char* const kPresentedEvent = "weaponRotationPresented";
const char* const kPreviousIndexKey = "PREVIOUS_INDEX";

/// "Available", the colour's name with a capital and "Weapons": "AvailableRedWeapons".
Vantle::AsciiString LoanGroupName(int colour)
{
    // No range check here: the callers keep the colour within 0 to 5. The capital comes from ASCII
    // arithmetic, which needs a lower-case first letter: 'r' becomes 'R'.
    std::string name(kColourNames[colour]);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return Vantle::AsciiString(("Available" + name + "Weapons").c_str());
}

/// The upper half of the state scaled to the group's size: always below `count`.
size_t LoanIndex(unsigned long long state, size_t count)
{
    // With an upper half of 0x80000000 and a count of 4, the product is 2^33 and the index 2, the
    // middle of the range. A count of 0 gives index 0, which GetLoanWeapons catches by comparing
    // it with the group's size.
    return static_cast<size_t>(((state >> 32) * static_cast<unsigned long long>(count)) >> 32);
}

// Looks the item's id up among the loadout's weapon properties. The result is null for a null
// item, for a loadout without weapons and for a child of another type, so callers have to test it.
WeaponItemProperties* WeaponOf(GadgetControl const& loadout, InventoryItem const* item)
{
    if (item == nullptr)
    {
        return nullptr;
    }
    GadgetProperties* properties = loadout.GetProperties();
    if (properties == nullptr || !properties->m_weapons)
    {
        return nullptr;
    }
    return dynamic_cast<WeaponItemProperties*>(properties->m_weapons->GetChild(item->GetPropertyID()._GetPtr()).Get());
}

// A null component, or one without a "text" property, is passed over silently, so the result of a
// failed search can be handed in directly.
void SetText(Vantle::Component* component, Vantle::AsciiString const& text)
{
    if (Vantle::UIPropertyMapEntryGeneric* entry = component != nullptr ? component->GetPropertyPtr(Vantle::AsciiString("text")) : nullptr)
    {
        entry->SetValueFromString(text._GetPtr());
    }
}
} // namespace PrototypeLoansLocal
} // namespace

bool Prototype::GetLoanWeapons(std::vector<InventoryItem*>& weapons) const
{
    using namespace PrototypeLoansLocal;
    // Emptied first, and again on refusal, because some callers ignore the result and rely on an
    // empty list when there is no draw.
    weapons.clear();
    unsigned long long state = m_inventory.GetInventoryRotationIndex();
    for (int colour = 0; colour < kLoanColourCount; ++colour)
    {
        std::vector<InventoryItem*> group;
        m_inventory.GetItemGroup(LoanGroupName(colour), group);
        // The state is stepped before each draw and carried on to the next colour, so the order of
        // the colours is part of the result: reordering them changes the loans. The unsigned
        // arithmetic wraps at 64 bits, the same on every device.
        state = state * kLoanDrawMultiplier + kLoanDrawIncrement;
        size_t const index = LoanIndex(state, group.size());
        // An empty group has no index to lend: the whole draw is refused rather than lending
        // five colours and leaving one without.
        if (index >= group.size())
        {
            weapons.clear();
            return false;
        }
        weapons.push_back(group[index]);
    }
    return true;
}

// Draws the whole set to answer for one colour, since each colour's state follows from the one
// before. Null for a colour outside 0 to 5 or when the draw is refused.
InventoryItem* Prototype::GetLoanWeapon(int colour) const
{
    if (colour < 0 || colour >= PrototypeLoansLocal::kLoanColourCount)
    {
        return nullptr;
    }
    std::vector<InventoryItem*> weapons;
    return GetLoanWeapons(weapons) ? weapons[static_cast<size_t>(colour)] : nullptr;
}

bool Prototype::IsWeaponOnLoan(Vantle::AsciiString const& id) const
{
    std::vector<InventoryItem*> weapons;
    // A refused draw leaves the list empty, so the loop is skipped and no weapon counts as on
    // loan.
    GetLoanWeapons(weapons);
    for (InventoryItem const* weapon : weapons)
    {
        if (weapon->GetPropertyID().Equals(id))
        {
            return true;
        }
    }
    return false;
}

// Gives each colour its loan weapon unless the player has an owned weapon of that colour equipped.
// With `save` it also notes the rotation, which keeps the notification from being due again for
// the same one.
void Prototype::UpdateLoanWeapons(bool save)
{
    using namespace PrototypeLoansLocal;
    std::vector<InventoryItem*> weapons;
    GetLoanWeapons(weapons);
    PlayerSaveData& player = GetGameSave().GetPlayerSaveData();
    for (size_t colour = 0; colour < weapons.size(); ++colour)
    {
        SegmentColour::Colour const segment = static_cast<SegmentColour::Colour>(colour);
        std::vector<InventoryItem*> group;
        // The draw yields just the chosen weapon, while the ownership test needs the colour's
        // whole group.
        m_inventory.GetItemGroup(LoanGroupName(static_cast<int>(colour)), group);
        // The loadout holds what is equipped; the save copies it when it is written.
        Vantle::AsciiString const& equipped = m_gadgetControl.GetWeaponEquipped(segment);
        bool ownsEquipped = false;
        for (InventoryItem const* item : group)
        {
            // Both conditions must hold for the same item. A weapon left equipped from an earlier
            // loan has an owned count of 0, so it fails here and gives way to the new loan.
            if (item->GetNumberOwned() >= 1 && item->GetPropertyID().Equals(equipped))
            {
                ownsEquipped = true;
            }
        }
        if (!ownsEquipped)
        {
            m_gadgetControl.SetWeaponEquipped(segment, weapons[colour]->GetPropertyID(), true);
        }
    }
    if (!save)
    {
        return;
    }
    // Cut to 32 bits exactly as ShouldDisplayWeaponNotification cuts it; the two casts must stay
    // alike or the comparison would not match for large indices.
    player.m_loanRotationIndex = static_cast<u32>(m_inventory.GetInventoryRotationIndex());
    unsigned long long duration = 0;
    // An unknown or zero duration leaves the previously noted one in place.
    if (m_inventory.GetInventoryRotationDuration(duration) && duration != 0)
    {
        player.m_loanRotationDuration = static_cast<u32>(duration);
    }
    player.m_loanRotationSeen = true;
    // Written last, so that the save carries the new loadout and the three rotation fields
    // together.
    GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS);
}

// Joins the analytic tags in colour order with no separator. Weapons without properties are left
// out, and a refused draw gives an empty string.
Vantle::AsciiString Prototype::GetLoanWeaponIdString() const
{
    std::vector<InventoryItem*> weapons;
    GetLoanWeapons(weapons);
    std::string tags;
    for (InventoryItem const* item : weapons)
    {
        if (WeaponItemProperties const* weapon = PrototypeLoansLocal::WeaponOf(m_gadgetControl, item))
        {
            tags += weapon->m_analyticTag._GetPtr();
        }
    }
    return Vantle::AsciiString(tags.c_str());
}

bool Prototype::ShouldDisplayWeaponNotification() const
{
    using namespace PrototypeLoansLocal;
    unsigned long long now = 0;
    unsigned long long duration = 0;
    // Without both the server's time and the rotation's duration the notification is held back.
    if (!m_inventory.GetCurrentServerTime(now) || !m_inventory.GetInventoryRotationDuration(duration))
    {
        return false;
    }
    char const* state = GetCurrentStateName();
    // The notification is not due during the "game" and "Intro" states. A null state name does not
    // hold it back.
    if (state != nullptr && (std::strcmp(state, kGameState) == 0 || std::strcmp(state, kIntroState) == 0))
    {
        return false;
    }
    PlayerSaveData const& player = const_cast<Prototype*>(this)->GetGameSave().GetPlayerSaveData();
    // One difference is enough: a noted index of 7 against a current 8 makes it due, even if the
    // duration is unchanged and the seen flag is set.
    return player.m_loanRotationIndex != static_cast<u32>(m_inventory.GetInventoryRotationIndex()) ||
           player.m_loanRotationDuration != static_cast<u32>(duration) || !player.m_loanRotationSeen;
}

void Prototype::ShowWeaponNotification()
{
    using namespace PrototypeLoansLocal;
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::Component* screen = ui->LoadScreen(Vantle::AsciiString(kNotificationScreen));
    if (screen != nullptr)
    {
        screen->SetEnabled(true);
    }
    Vantle::AsciiString const previous = GetLoanWeaponIdString();
    // Equipping, noting and the event below happen even when the screen could not be loaded; just
    // the filling of the slots depends on it.
    UpdateLoanWeapons(true);
    Vantle::Event(kPresentedEvent).SetValue(kPreviousIndexKey, previous).Trigger();
    std::vector<InventoryItem*> weapons;
    if (screen == nullptr || !GetLoanWeapons(weapons))
    {
        return;
    }
    for (size_t colour = 0; colour < weapons.size(); ++colour)
    {
        WeaponItemProperties const* weapon = WeaponOf(m_gadgetControl, weapons[colour]);
        Vantle::Component* slot = GameUIComponents::Find(screen, std::string("@") + kColourNames[colour] + "Weapon");
        // A missing weapon or slot skips this colour alone, and the others are still filled.
        if (weapon == nullptr || slot == nullptr)
        {
            continue;
        }
        SetText(GameUIComponents::Find(slot, "@weaponName"), weapon->m_title);
        if (weapon->m_shopIconTex)
        {
            // The armoury's picture of the weapon, with its place in the picture's atlas.
            float const uvPos[2] = {weapon->m_shopTexUVPos.x, weapon->m_shopTexUVPos.y};
            float const uvSize[2] = {weapon->m_shopTexUVSize.x, weapon->m_shopTexUVSize.y};
            GameUIComponents::SetIcon(GameUIComponents::Find(slot, ".icon"), weapon->m_shopIconTex->m_filePath, uvPos, uvSize);
        }
        // Read after UpdateLoanWeapons, so a loan just equipped shows as "equipped", while a
        // colour where the player kept a different owned weapon shows "notEquipped".
        bool const equipped =
            m_gadgetControl.GetWeaponEquipped(static_cast<SegmentColour::Colour>(colour)).Equals(weapons[colour]->GetPropertyID());
        slot->InvokeTrigger(Vantle::AsciiString(equipped ? "equipped" : "notEquipped"));
    }
}
