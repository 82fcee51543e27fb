#pragma once

#include "game/store/GadgetItemProperties.h"
#include "game/store/GadgetType.h"

class GameParts;
class IGameHost;
class InventoryItem;

namespace Vantle
{
class Component;
class ComponentScreen;
} // namespace Vantle

/// The popup "gadgetSelect" on which the player picks one perk for a gadget slot: for free for a
/// newly opened slot, or as a paid change (a respec item bought with prisms through the wallet)
/// from the gadget screen. The game object owns one for its whole life.
class GadgetPicker
{
public:
    static constexpr int kNoSlot = 7;

    /// `host` is the game that owns the picker and `parts` what it owns; both outlive the picker.
    GadgetPicker(IGameHost& host, GameParts const& parts);
    ~GadgetPicker();
    GadgetPicker(GadgetPicker const&) = delete;
    GadgetPicker& operator=(GadgetPicker const&) = delete;

    /// Opens the picker for a slot; a null item makes it a free pick.
    void Show(GadgetSlotType slot, InventoryItem* respecItem);
    /// Highlights a perk; true when it is not the gadget already in the slot.
    bool SetHighlightedPerk(int perk);
    /// Confirms the highlighted perk: a free pick changes at once, a respec after its purchase.
    void PickerConfirm();
    /// The respec's completion.
    void GadgetRespecPurchased(InventoryItem* item, bool success);
    /// The UI removed the screen: the next show loads it again.
    void OnScreenRemoved(Vantle::Component* screen);
    /// Takes the screen away if it is up, without offering another slot: the menu and the gadget
    /// screen call it as they are left, so a picker never stays over another screen.
    void Close();

    Vantle::ComponentScreen* GetScreen() const { return m_pickerScreen; }
    int GetHighlightedPerk() const { return m_highlightedPerk; }
    GadgetSlotType GetSlot() const { return m_slot; }
    InventoryItem* GetRespecItem() const { return m_respecItem; }

private:
    void Init();
    void ChangeGadget();
    void SetUpPerkPage(GadgetSlotType slot, Vantle::Component* screen);
    /// The end of the fade after a paid change: the picker closes.
    void OnRespecFadedOut(Vantle::AsciiString const& animation);

    IGameHost& m_host;
    GameParts const& m_parts;
    /// Not owned: the UI keeps the screen; null before the first show and after its removal.
    Vantle::ComponentScreen* m_pickerScreen;
    int m_highlightedPerk;
    GadgetSlotType m_slot;
    /// Not owned: a store item; null for a free pick.
    InventoryItem* m_respecItem;
    _GamePropertyPtr<GadgetItemProperties> m_chosenGadget;
    /// True once this showing changed a gadget; only then does the removal offer the next empty
    /// slot (a picker closed with its X would otherwise come straight back for the same slot).
    bool m_changedGadget = false;
};
