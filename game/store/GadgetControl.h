#pragma once

#include "GadgetItemProperties.h"
#include "GadgetProperties.h"
#include "GadgetType.h"
#include "WeaponItemProperties.h"

#include "core/base/Delegate.h"
#include "core/text/AsciiString.h"
#include "game/base/GamePropertyEnums.h"

#include <list>

class GamePropertyContainer;
class ILoadoutSaveData;
class Inventory;

/// The player's loadout: the weapon each of the six weapon colours carries (by id) and the gadget
/// in each of the seven slots (by item). It owns the loadout tree read from the gadget property
/// file, restores the loadout from the player data and records every change there.
///
/// A slot or colour out of range is refused. An item the store sells is equipped only when the
/// player owns it, unless it is its colour's default weapon or a weapon on loan today; items the
/// store does not sell are free to equip.
class GadgetControl
{
public:
    static constexpr int kWeaponColourCount = 6;

    GadgetControl();
    ~GadgetControl();
    GadgetControl(GadgetControl const&) = delete;
    GadgetControl& operator=(GadgetControl const&) = delete;

    /// Where the loadout is recorded; null records nothing. Not owned.
    void SetSaveData(ILoadoutSaveData* saveData) { m_saveData = saveData; }
    /// The store that decides ownership; null treats everything as owned. Not owned.
    void SetInventory(Inventory const* inventory) { m_inventory = inventory; }
    /// Whether a weapon id is on loan today; empty: none is.
    void SetLoanQuery(Vantle::Delegate1<bool, Vantle::AsciiString const&> const& query) { m_isOnLoan = query; }
    /// Told when a colour's weapon changed, so the segment sprites can be drawn again.
    void SetWeaponChangedListener(Vantle::Delegate0<void> const& listener) { m_onWeaponChanged = listener; }

    /// Loads the tree from the gadget property file (or `path`), adds it to the editor's
    /// container when one is given, and restores the loadout from the player data.
    void Init(GamePropertyContainer* editorContainer = nullptr, char const* path = GadgetProperties::kLoadFile);
    /// As Init, over a tree already read.
    void InitWithTree(_GamePropertyPtr<GadgetProperties> const& tree, GamePropertyContainer* editorContainer = nullptr);
    GadgetProperties* GetProperties() const { return m_properties.Get(); }

    bool IsGadgetEquipped(GadgetType::GadgetType gadget) const;
    /// The id of the slot's item; empty for an empty slot or one out of range.
    Vantle::AsciiString const& GetGadgetEquipped(GadgetSlotType slot) const;
    /// The index-th gadget item, in file order, that fits the slot; null when there are fewer.
    _GamePropertyPtr<GadgetItemProperties> GetGadgetItemProp(GadgetSlotType slot, int index) const;
    _GamePropertyPtr<GadgetItemProperties> GetGadgetItemPropFromHash(u32 hash) const;
    /// Null empties the slot (recorded as nothing) and answers false; true when the item went in.
    bool SetGadgetEquipped(unsigned int slot, _GamePropertyPtr<GadgetItemProperties> const& item);
    bool SetGadgetEquipped(unsigned int slot, u32 hash);
    bool SetGadgetEquipped(unsigned int slot, Vantle::AsciiString const& id);
    /// Empties every slot without touching the player data.
    void ClearGadgets();

    /// Equips the first weapon whose id has the hash; false for a colour out of range, an unknown
    /// weapon or one the player may not equip. With `save` the choice is recorded.
    bool SetWeaponEquipped(SegmentColour::Colour colour, u32 hash, bool save);
    bool SetWeaponEquipped(SegmentColour::Colour colour, Vantle::AsciiString const& id, bool save);
    /// The colour's weapon id; empty for a colour out of range.
    Vantle::AsciiString const& GetWeaponEquipped(SegmentColour::Colour colour) const;
    /// The first weapon of that colour in file order; empty when there is none.
    void GetDefaultWeapon(SegmentColour::Colour colour, Vantle::AsciiString& id) const;
    Vantle::AsciiString GetAnalyticTag(SegmentColour::Colour colour) const;
    /// Appends the weapons whose update hint was not shown yet; true when the list is not empty.
    bool GetNewWeapons(std::list<_GamePropertyPtr<WeaponItemProperties>>& weapons) const;

    /// Whether the player may equip the item of that id (see the class).
    bool MayEquip(Vantle::AsciiString const& id, WeaponItemProperties const* weapon) const;

private:
    WeaponItemProperties* FindWeapon(u32 hash) const;

    _GamePropertyPtr<GadgetItemProperties> m_gadgets[kGadgetSlotCount];
    Vantle::AsciiString m_weapons[kWeaponColourCount];
    _GamePropertyPtr<GadgetProperties> m_properties;
    ILoadoutSaveData* m_saveData;
    Inventory const* m_inventory;
    Vantle::Delegate1<bool, Vantle::AsciiString const&> m_isOnLoan;
    Vantle::Delegate0<void> m_onWeaponChanged;
};
