#pragma once

#include "WayPointInstanceDemo.h"
#include "WeaponDemoProperties.h"

#include "core/text/AsciiString.h"
#include "game/base/GamePropertyEnums.h"
#include "game/base/StateMachine.h"
#include "renderer/VantleCamera.h"

#include <array>
#include <list>
#include <memory>
#include <vector>

class EnemyGroupDemo;
class GunProperties;
class GameParts;
class GameSession;
class IGameHost;
class InventoryItem;
class SnakeSegment;

namespace Vantle
{
class Component;
class ComponentSwipie;
} // namespace Vantle

/// The armoury, the game state "weapons": a row of six colour tabs, and for the chosen colour a
/// swipe view whose first page is the colour's armour and whose further pages are the colour's
/// weapons in store order, where weapons are bought (through the wallet) and equipped. While a
/// weapon page shows, a live demo runs in a scene of its own: one segment of the colour carrying
/// the weapon, against demo enemies or, for a healing weapon, damaged and healed again, drawn
/// with its own camera into the game's render target, which the pages show.
class GameStateWeapons : public StateMachine::State
{
public:
    static constexpr int kColourCount = 6;
    /// The view of the demo camera in world units (left, top, right, bottom).
    static constexpr float kDemoViewLeft = -256.0f;
    static constexpr float kDemoViewTop = -128.0f;
    static constexpr float kDemoViewRight = 256.0f;
    static constexpr float kDemoViewBottom = 128.0f;

    /// `host` is the game that owns the state machine and `parts` what it owns; both outlive the
    /// state, and so does the game's play `session`, whose clock the demonstration runs on (null
    /// for none).
    GameStateWeapons(IGameHost& host, GameParts const& parts, GameSession* session);
    ~GameStateWeapons() override;

    void Enter() override;
    void Exit() override;
    void Update(float dt) override;
    /// Draws the demo scene into the game's render target, then the UI's layers, each screen
    /// effect over the layer it was started on.
    void Draw() override;
    /// The armoury draws the UI itself: the demo's effects on the world's layers are drawn into
    /// the render target, and only those on the UI's layers over their own layer.
    bool DrawsUserInterface() const override { return true; }

    /// Shows the colour; with `resize` the pages are made again and the demo restarts.
    void ChangeCurrentTab(SegmentColour::Colour colour, bool resize);
    SegmentColour::Colour GetCurrentColour() const { return m_currentColour; }
    /// Shows each colour's equipped weapon on its tab.
    void UpdateTabIcons();
    /// Remembers the swipe view's page for the current colour.
    void OnPageChange(Vantle::Component* swipie, bool& handled);
    /// Fills the current page again.
    void RefreshCurrentTab();
    /// Buys the current page's weapon through the wallet.
    void PurchaseButtonPressed();
    /// The purchase's completion: the bought weapon is equipped.
    void BuyItemCallback(InventoryItem* item, bool success);
    /// Equips the current page's weapon; the loadout refuses one the player may not equip.
    void EquipButtonPressed();
    /// Clears `items` and fills it with the colour's weapon items in store order.
    void GetItemList(SegmentColour::Colour colour, std::vector<InventoryItem*>& items) const;
    /// Null for the armour page and for a page beyond the list.
    InventoryItem* GetItemBySwipiePage(int page) const;
    void SetupArmourPage(SegmentColour::Colour colour, Vantle::Component* page);
    /// True when the weapon is new (its update hint was not shown yet).
    bool SetupWeaponPage(SegmentColour::Colour colour, Vantle::Component* page, InventoryItem* item);
    /// Writes the item's price into `amount` as the purchase button shows it.
    void SetUpPurchaseText(Vantle::Component* text, Vantle::Component* amount, Vantle::AsciiString const& unused,
                           InventoryItem* item);

    // The demo.
    void StartWeaponDemo();
    void StopWeaponDemo();
    void SpawnDemoEnemy();
    void UpdateWeaponDemo(float dt);

    /// The price the armoury asks of the next weapon of a colour when `owned` of the colour's
    /// weapons are owned; 0 when the store's own price applies.
    static int WeaponPriceForOwned(unsigned int owned);
    /// "x" and the price, a blank before a single digit.
    static std::string PremiumAmountText(int cost);
    /// The group name of a colour's weapons: "Available" + "Red" + "Weapons".
    static Vantle::AsciiString WeaponGroupName(SegmentColour::Colour colour);

    Vantle::ComponentSwipie* GetSwipie() const { return m_swipie; }
    SnakeSegment* GetDemoSegment() const { return m_demoSegment; }
    WeaponDemoProperties* GetDemoProperties() const { return m_demoProperties.Get(); }
    int GetRememberedPage(SegmentColour::Colour colour) const;
    bool IsOnlineSignalled() const { return m_online; }
    float GetSpawnTimer() const { return m_spawnTimer; }
    Vantle::VantleCamera const& GetDemoCamera() const { return m_demoCamera; }
    std::list<Vantle::AsciiString> const& GetPendingHints() const { return m_pendingHints; }

private:
    /// The gun of the current page's weapon at the demo's upgrade level; null without one.
    GunProperties* FindDemoGun(InventoryItem const* item, int level) const;
    WayPointInstanceDemo* AddWaypoint(_Vector2<float> const& position);
    /// Lets go of the demo group: deleted here while it has no members, else left to its last
    /// member, which deletes it as it leaves.
    void ReleaseDemoGroup();
    /// Plays the focus animations by distance from the current page.
    void PlayFocus();
    /// The demo's entities and world effects, through the demo camera, into the render target.
    void DrawDemoScene();
    /// The UI's layers through the menu camera, each UI layer's effects drawn over it.
    void DrawUserInterface();

    IGameHost& m_host;
    GameParts const& m_parts;
    GameSession* m_session;
    /// Not owned: the swipe view of the screen, which the UI keeps while the state lives.
    Vantle::ComponentSwipie* m_swipie;
    Vantle::VantleCamera m_demoCamera;
    /// Owned by the entity manager; null while no demo runs.
    SnakeSegment* m_demoSegment;
    /// The group of the current spawn; its last member deletes it, which clears this pointer.
    EnemyGroupDemo* m_demoGroup;
    /// The start waypoint is the first ever appended; each spawn appends two more.
    std::vector<std::unique_ptr<WayPointInstanceDemo>> m_demoWaypoints;
    float m_demoView[4];
    float m_spawnTimer;
    _GamePropertyPtr<WeaponDemoProperties> m_demoProperties;
    SegmentColour::Colour m_currentColour;
    std::array<int, kColourCount> m_rememberedPages;
    /// The page count of the last tab change that resized the pages.
    int m_pageCount;
    bool m_online;
    /// Set on entering while the armoury's hint is unread; it holds for the whole visit.
    bool m_firstVisit;
    std::list<Vantle::AsciiString> m_pendingHints;
};
