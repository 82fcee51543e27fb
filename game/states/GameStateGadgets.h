#pragma once

#include "game/base/StateMachine.h"
#include "game/store/GadgetType.h"

#include <string>

class GameParts;
class IGameHost;
class Inventory;
class InventoryItem;

namespace Vantle
{
class Component;
class ComponentSwipie;
} // namespace Vantle

/// The gadget screen, the game state "gadgets": a swipe view with one page per gadget slot, each
/// showing the slot's number, the equipped gadget, the slot's perks, whether it is locked, and
/// the price of changing its gadget; the seventh page shows the prestige medal. A slot opens
/// when the capital of the continent with the same index falls.
class GameStateGadgets : public StateMachine::State
{
public:
    static constexpr int kPageCount = 7;
    static constexpr int kPrestigeSlot = 6;
    static constexpr int kPerksShown = 3;

    /// `host` is the game that owns the state machine and `parts` what it owns; both outlive the
    /// state.
    GameStateGadgets(IGameHost& host, GameParts const& parts);

    void Enter() override;
    void Exit() override;
    void Update(float dt) override;
    /// The UI layers with the UI particle effects between them.
    void Draw() override;
    bool DrawsUserInterface() const override { return true; }
    bool IsPersistent() override { return false; }

    /// Sizes the swipe view to the slots and fills every page.
    void InitPages();
    void OnCampaignJumped() override { InitPages(); }
    void SetUpPerkPage(GadgetSlotType slot, Vantle::Component* page);
    void SetUpPrestigePage(Vantle::Component* page);
    /// Fills the page of the slot again; nothing while the screen is not loaded.
    void RefreshPage(GadgetSlotType slot);
    /// Opens the gadget picker as a paid change for the page shown.
    void RespecButtonPressed();

    /// The page the screen opens on for a capital progression among `pageCount` pages; -1 when
    /// the page it asks for lies past the last page, which the swipe view has not.
    static int OpeningPage(int capitalProgression, int pageCount);
    /// The respec price as the page's button shows it.
    static std::string RespecPriceText(int price);
    /// The perks of a slot: "@perk1" to "@perk3" with their title, description and icon, and
    /// the layout trigger for two or three perks. Returns the number of perks filled. Shared
    /// with the gadget picker, whose popup lays the perks out the same way.
    static int FillPerks(IGameHost& host, GameParts const& parts, GadgetSlotType slot, Vantle::Component* page, bool markEquipped);
    /// The slot trigger and the two slot numbers.
    static void FillSlotNumbers(GadgetSlotType slot, Vantle::Component* page);

    /// The store item that pays for changing the slot's gadget ("GadgetRespec" + slot + 1); null
    /// without a store.
    static InventoryItem* RespecItem(Inventory* store, GadgetSlotType slot);

    Vantle::ComponentSwipie* GetSwipie() const { return m_swipie; }

private:
    IGameHost& m_host;
    GameParts const& m_parts;
    /// Not owned: the screen's swipe view, set between Enter and Exit.
    Vantle::ComponentSwipie* m_swipie;
};
