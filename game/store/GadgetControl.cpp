/*
 * Keeps the equipped weapon ids in m_weapons and the equipped items in m_gadgets, and resolves ids
 * and hashes against the property tree held by m_properties. InitWithTree reads the save data, the
 * inventory and the loan query while it restores the loadout, so set those before Init. Changes by
 * hash or id end in one setter per kind, which asks MayEquip before it stores anything. The save
 * data hands back hashes but is given ids, so a saved choice has to be found in the tree again.
 */
#include "GadgetControl.h"

#include "ILoadoutSaveData.h"
#include "Inventory.h"

#include "core/text/StringHash.h"
#include "properties/GamePropertyContainer.h"

namespace
{
namespace GadgetControlLocal
{
Vantle::AsciiString const& EmptyId()
{
    // Static because the getters return ids by reference and need something that outlives the call
    // when there is no id to give.
    static Vantle::AsciiString const s_empty;
    return s_empty;
}

u32 HashOf(Vantle::AsciiString const& id)
{
    // An empty id counts as 0, the same value InitWithTree uses for "nothing saved".
    return id.IsEmpty() ? 0u : StringHash(id._GetPtr(), static_cast<int>(id.GetLength()));
}

bool IsWeaponColour(int colour)
{
    return colour >= 0 && colour < GadgetControl::kWeaponColourCount;
}

// Gives null for a child of another type, so callers must test the result before using it.
template <typename Typed>
Typed* ChildAs(GamePropertyContainer* container, int index)
{
    GameProperty* child = container->GetChild(index).Get();
    return static_cast<Typed*>(GameProperty::TryCastTo(child, &Typed::TypeInfo));
}
} // namespace GadgetControlLocal
} // namespace

GadgetControl::GadgetControl() : m_saveData(nullptr), m_inventory(nullptr) {}

GadgetControl::~GadgetControl() = default;

void GadgetControl::Init(GamePropertyContainer* editorContainer, char const* path)
{
    _GamePropertyPtr<GadgetProperties> tree(new GadgetProperties());
    tree->LoadFromXml(Vantle::AsciiString(path));
    tree->SetupDefaults();
    // The tree has to be filled by now, since the restore looks weapons and gadgets up in it at
    // once.
    InitWithTree(tree, editorContainer);
}

void GadgetControl::InitWithTree(_GamePropertyPtr<GadgetProperties> const& tree, GamePropertyContainer* editorContainer)
{
    m_properties = tree;
    if (editorContainer != nullptr && m_properties)
    {
        GamePropAddChild(editorContainer, m_properties.Get());
    }
    // Each colour either keeps its saved weapon or falls back to the first weapon of that colour
    // in the tree. When the saved hash is unknown, m_weapons is not written, so it holds what it
    // held before the call.
    for (int colour = 0; colour < kWeaponColourCount; ++colour)
    {
        SegmentColour::Colour const typed = static_cast<SegmentColour::Colour>(colour);
        u32 const saved = m_saveData != nullptr ? m_saveData->GetWeaponEquipped(colour) : 0u;
        // A saved weapon the player may no longer equip (a loan that ended) gives way to the
        // default, as a colour with nothing saved does; an unknown one leaves the colour empty.
        if (saved != 0 && (SetWeaponEquipped(typed, saved, false) || FindWeapon(saved) == nullptr))
        {
            continue;
        }
        Vantle::AsciiString fallback;
        GetDefaultWeapon(typed, fallback);
        // Not saved, so the player data still names the weapon that was refused and a later
        // restore can equip it if it is allowed again. A colour without weapons gives an empty id,
        // hash 0, which matches only a weapon whose id is empty.
        SetWeaponEquipped(typed, GadgetControlLocal::HashOf(fallback), false);
    }
    for (int slot = 0; slot < kGadgetSlotCount; ++slot)
    {
        u32 const saved = m_saveData != nullptr ? m_saveData->GetGadgetEquipped(slot) : 0u;
        _GamePropertyPtr<GadgetItemProperties> item = GetGadgetItemPropFromHash(saved);
        // Written directly instead of through SetGadgetEquipped, which would record the result. An
        // item that may not be equipped leaves the slot empty here but stays in the player data.
        m_gadgets[slot] = item && MayEquip(item->GetID(), nullptr) ? item : _GamePropertyPtr<GadgetItemProperties>();
    }
}

bool GadgetControl::IsGadgetEquipped(GadgetType::GadgetType gadget) const
{
    // Several items may grant the same gadget; one of them in a slot is enough. Empty slots are
    // skipped, so they do not count as GADGET_NONE.
    for (_GamePropertyPtr<GadgetItemProperties> const& item : m_gadgets)
    {
        if (item && item->m_gadget == gadget)
        {
            return true;
        }
    }
    return false;
}

Vantle::AsciiString const& GadgetControl::GetGadgetEquipped(GadgetSlotType slot) const
{
    if (slot < 0 || slot >= kGadgetSlotCount || !m_gadgets[slot])
    {
        return GadgetControlLocal::EmptyId();
    }
    return m_gadgets[slot]->GetID();
}

_GamePropertyPtr<GadgetItemProperties> GadgetControl::GetGadgetItemProp(GadgetSlotType slot, int index) const
{
    GamePropertyContainer* gadgets = m_properties ? m_properties->m_gadgets.Get() : nullptr;
    // Counts index down over the items that fit. With slot 2, index 1 and children for slots 2, 0,
    // 2, the first lowers index to 0, the second is skipped and the third is returned. Children of
    // another type are skipped too, whereas GetGadgetItemPropFromHash stops at them.
    for (int child = 0; gadgets != nullptr && index >= 0 && child < gadgets->GetSize(); ++child)
    {
        GadgetItemProperties* item = GadgetControlLocal::ChildAs<GadgetItemProperties>(gadgets, child);
        if (item == nullptr || item->m_gadgetSlot != slot)
        {
            continue;
        }
        if (index == 0)
        {
            return _GamePropertyPtr<GadgetItemProperties>(item);
        }
        --index;
    }
    return _GamePropertyPtr<GadgetItemProperties>();
}

_GamePropertyPtr<GadgetItemProperties> GadgetControl::GetGadgetItemPropFromHash(u32 hash) const
{
    GamePropertyContainer* gadgets = m_properties ? m_properties->m_gadgets.Get() : nullptr;
    for (int child = 0; gadgets != nullptr && child < gadgets->GetSize(); ++child)
    {
        GadgetItemProperties* item = GadgetControlLocal::ChildAs<GadgetItemProperties>(gadgets, child);
        // A child that is not a gadget item ends the walk.
        if (item == nullptr)
        {
            break;
        }
        if (GadgetControlLocal::HashOf(item->GetID()) == hash)
        {
            return _GamePropertyPtr<GadgetItemProperties>(item);
        }
    }
    return _GamePropertyPtr<GadgetItemProperties>();
}

bool GadgetControl::SetGadgetEquipped(unsigned int slot, _GamePropertyPtr<GadgetItemProperties> const& item)
{
    if (slot >= static_cast<unsigned int>(kGadgetSlotCount))
    {
        return false;
    }
    // The null weapon argument leaves out the default and loan exceptions, so a gadget the store
    // sells must be owned. A refused item changes neither the slot nor the player data. Only the
    // slot's range is checked; choosing an item whose m_gadgetSlot matches is up to the caller.
    if (item && !MayEquip(item->GetID(), nullptr))
    {
        return false;
    }
    m_gadgets[slot] = item;
    if (m_saveData != nullptr)
    {
        m_saveData->SetGadgetEquipped(static_cast<int>(slot), item ? item->GetID() : GadgetControlLocal::EmptyId());
    }
    // False covers both a refusal and a slot that was emptied on request.
    return static_cast<bool>(item);
}

bool GadgetControl::SetGadgetEquipped(unsigned int slot, u32 hash)
{
    // An unknown hash resolves to null, which empties the slot and records that.
    return SetGadgetEquipped(slot, GetGadgetItemPropFromHash(hash));
}

bool GadgetControl::SetGadgetEquipped(unsigned int slot, Vantle::AsciiString const& id)
{
    _GamePropertyPtr<GadgetItemProperties> item;
    GamePropertyContainer* gadgets = m_properties ? m_properties->m_gadgets.Get() : nullptr;
    // An empty or unknown id leaves item null and so empties the slot, as an unknown hash does.
    if (gadgets != nullptr && !id.IsEmpty())
    {
        GameProperty* child = gadgets->GetChild(id._GetPtr()).Get();
        item = _GamePropertyPtr<GadgetItemProperties>(
            static_cast<GadgetItemProperties*>(GameProperty::TryCastTo(child, &GadgetItemProperties::TypeInfo)));
    }
    return SetGadgetEquipped(slot, item);
}

void GadgetControl::ClearGadgets()
{
    // The player data still holds the gadgets, so a later InitWithTree can put them back.
    for (_GamePropertyPtr<GadgetItemProperties>& item : m_gadgets)
    {
        item = _GamePropertyPtr<GadgetItemProperties>();
    }
}

// The pointer belongs to the tree and is good only while the tree keeps that child. Containers of
// another type are passed over, and the first of several equal hashes wins.
WeaponItemProperties* GadgetControl::FindWeapon(u32 hash) const
{
    GamePropertyContainer* weapons = m_properties ? m_properties->m_weapons.Get() : nullptr;
    for (int child = 0; weapons != nullptr && child < weapons->GetSize(); ++child)
    {
        // A child that is not a container ends the walk.
        if (!weapons->GetChild(child)->IsContainer())
        {
            break;
        }
        WeaponItemProperties* weapon = GadgetControlLocal::ChildAs<WeaponItemProperties>(weapons, child);
        if (weapon != nullptr && GadgetControlLocal::HashOf(weapon->GetID()) == hash)
        {
            return weapon;
        }
    }
    return nullptr;
}

bool GadgetControl::SetWeaponEquipped(SegmentColour::Colour colour, u32 hash, bool save)
{
    if (!GadgetControlLocal::IsWeaponColour(colour))
    {
        return false;
    }
    WeaponItemProperties* weapon = FindWeapon(hash);
    if (weapon == nullptr || !MayEquip(weapon->GetID(), weapon))
    {
        return false;
    }
    // The listener hears of real changes only, and runs after m_weapons is updated, so it can read
    // the new id through GetWeaponEquipped.
    if (!(m_weapons[colour] == weapon->GetID()))
    {
        m_weapons[colour] = weapon->GetID();
        m_onWeaponChanged();
    }
    // Recorded even when the id did not change: after a restore fell back to the default without
    // saving, choosing that same weapon must still reach the player data.
    if (save && m_saveData != nullptr)
    {
        m_saveData->SetWeaponEquipped(colour, weapon->GetID());
    }
    return true;
}

bool GadgetControl::SetWeaponEquipped(SegmentColour::Colour colour, Vantle::AsciiString const& id, bool save)
{
    return SetWeaponEquipped(colour, GadgetControlLocal::HashOf(id), save);
}

Vantle::AsciiString const& GadgetControl::GetWeaponEquipped(SegmentColour::Colour colour) const
{
    return GadgetControlLocal::IsWeaponColour(colour) ? m_weapons[colour] : GadgetControlLocal::EmptyId();
}

void GadgetControl::GetDefaultWeapon(SegmentColour::Colour colour, Vantle::AsciiString& id) const
{
    // Cleared first so that an empty id means the colour has no weapon. Since the first match
    // wins, reordering weapons in the file changes the default, and with it which weapon MayEquip
    // allows without ownership.
    id = Vantle::AsciiString();
    GamePropertyContainer* weapons = m_properties ? m_properties->m_weapons.Get() : nullptr;
    for (int child = 0; weapons != nullptr && child < weapons->GetSize(); ++child)
    {
        WeaponItemProperties* weapon = GadgetControlLocal::ChildAs<WeaponItemProperties>(weapons, child);
        if (weapon != nullptr && weapon->m_colour == colour)
        {
            id = weapon->GetID();
            return;
        }
    }
}

Vantle::AsciiString GadgetControl::GetAnalyticTag(SegmentColour::Colour colour) const
{
    if (!GadgetControlLocal::IsWeaponColour(colour) || !m_properties || !m_properties->m_weapons)
    {
        return Vantle::AsciiString();
    }
    WeaponItemProperties* weapon = FindWeapon(GadgetControlLocal::HashOf(m_weapons[colour]));
    // The empty test matters because an empty id hashes to 0 and could match a weapon that has no
    // id.
    return weapon != nullptr && !m_weapons[colour].IsEmpty() ? weapon->m_analyticTag : Vantle::AsciiString();
}

bool GadgetControl::GetNewWeapons(std::list<_GamePropertyPtr<WeaponItemProperties>>& weapons) const
{
    GamePropertyContainer* container = m_properties ? m_properties->m_weapons.Get() : nullptr;
    // The outer loop groups the result by colour, in file order within each. Weapons whose colour
    // is outside 0 to 5 are not listed.
    for (int colour = 0; container != nullptr && colour < kWeaponColourCount; ++colour)
    {
        for (int child = 0; child < container->GetSize(); ++child)
        {
            WeaponItemProperties* weapon = GadgetControlLocal::ChildAs<WeaponItemProperties>(container, child);
            if (weapon == nullptr || weapon->m_colour != colour || weapon->m_updateVersionHint.IsEmpty())
            {
                continue;
            }
            // Without save data no hint counts as displayed, so every weapon with a hint is new.
            if (m_saveData == nullptr || !m_saveData->IsHintDisplayed(GadgetControlLocal::HashOf(weapon->m_updateVersionHint)))
            {
                weapons.push_back(_GamePropertyPtr<WeaponItemProperties>(weapon));
            }
        }
    }
    return !weapons.empty();
}

bool GadgetControl::MayEquip(Vantle::AsciiString const& id, WeaponItemProperties const* weapon) const
{
    if (m_inventory == nullptr)
    {
        return true;
    }
    // These exceptions come before the store is searched, so a default or loaned weapon passes
    // even when it is sold and not owned.
    if (weapon != nullptr)
    {
        Vantle::AsciiString fallback;
        GetDefaultWeapon(weapon->m_colour, fallback);
        if (fallback == id || m_isOnLoan(id))
        {
            return true;
        }
    }
    // Several store entries may carry the same id, and owning one is enough. Entries owned 0 and 1
    // times give true, a single entry owned 0 times gives false, and no entry at all gives true.
    bool sold = false;
    for (auto const& entry : m_inventory->m_items)
    {
        InventoryItem const& item = *entry.second;
        if (item.m_propertyId == id)
        {
            sold = true;
            if (item.GetNumberOwned() > 0)
            {
                return true;
            }
        }
    }
    return !sold;
}
