#pragma once

#include "game/ui/GameUICallback.h"

#include "game/ui/GameUICallbackShape.h"

namespace Vantle
{
class UserInterfaceManager;
} // namespace Vantle

class InventoryItem;

/// The UI callbacks through which the space screen, the armoury, the gadget picker, the top bar
/// and the currency conversion panel act on the store and the player's equipment. Each is one
/// stateless command of the game's callback family; most forward a press to the state or object
/// that owns the screen, and "LevelUpColour" buys a colour's next armour upgrade itself.
#define VANTLE_STORE_UI_CALLBACK(Action) VANTLE_GAME_UI_HOST_CALLBACK_CLASS(Action)

VANTLE_STORE_UI_CALLBACK(IntroBuySegment)
VANTLE_STORE_UI_CALLBACK(IntroEnableReconfigure)
VANTLE_STORE_UI_CALLBACK(IntroRepairAll)
VANTLE_STORE_UI_CALLBACK(SpawnSpaceSegment)
VANTLE_STORE_UI_CALLBACK(PurchaseScreenInit)
VANTLE_STORE_UI_CALLBACK(MiniPurchasesExit)
VANTLE_STORE_UI_CALLBACK(PremiumTallyStart)
VANTLE_STORE_UI_CALLBACK(PremiumTallyEnd)
VANTLE_STORE_UI_CALLBACK(TopBarUpdateValues)
VANTLE_GAME_UI_PARTS_CALLBACK_CLASS(GiveCash)
VANTLE_STORE_UI_CALLBACK(SetWeaponTab)
VANTLE_STORE_UI_CALLBACK(WeaponPurchase)
VANTLE_STORE_UI_CALLBACK(WeaponEquip)
VANTLE_STORE_UI_CALLBACK(StartWeaponDemo)
VANTLE_STORE_UI_CALLBACK(StopWeaponDemo)
VANTLE_STORE_UI_CALLBACK(CheckWeaponChange)
VANTLE_STORE_UI_CALLBACK(UpdateWeaponScreen)
VANTLE_STORE_UI_CALLBACK(CallTriggerIfNewWeapons)
VANTLE_STORE_UI_CALLBACK(PickAPerk)
VANTLE_STORE_UI_CALLBACK(ConfirmPerk)
VANTLE_STORE_UI_CALLBACK(RespecGadget)
VANTLE_STORE_UI_CALLBACK(GiveGadget)

/// "LevelUpColour": buys the armoury's colour's next armour upgrade.
class UICallback_LevelUpColour : public Vantle::UICallback
{
public:
    UICallback_LevelUpColour(IGameHost& host, GameParts const& parts) : m_host(host), m_parts(parts) {}
    Vantle::AsciiString GetName() const override;
    u32 NumParams() const override;
    Vantle::AsciiString const* ParamTypes(int& count) const override;
    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller, std::vector<Parameter> const& parameters) override;
    /// The upgrade's completion: feedback on the armour bar, the armoury refreshed, analytics.
    void OnUpgradePurchased(InventoryItem* item, bool success);

private:
    IGameHost& m_host;
    GameParts const& m_parts;
};

#undef VANTLE_STORE_UI_CALLBACK

namespace StoreUICallbacks
{
/// Gives the manager one instance of each callback above, bound to `host` (and to the `parts` it
/// owns where the callback keeps the save) and kept in `bound`; it owns them from then on.
void Register(BoundUICallbacks& bound, Vantle::UserInterfaceManager& manager, IGameHost& host, GameParts const& parts);
/// The colour an upgrade id names: its text before the first capital U ("Red" of
/// "RedUpgrade2"), or the whole id when it has none.
std::string UpgradeColourText(std::string const& id);
} // namespace StoreUICallbacks
