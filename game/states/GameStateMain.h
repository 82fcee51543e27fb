#pragma once

#include "core/base/SmartPtr.h"
#include "core/math/VantleRectangleT.h"
#include "game/base/StateMachine.h"
#include "game/states/IMainStateCallbacks.h"
#include "game/world/IWorldMapHost.h"
#include "game/world/WorldMapScreen.h"

#include <array>
#include <list>
#include <memory>
#include <vector>

class GameParts;
class IGameHost;
class RewardTraveller;

class GameCamera;

namespace Vantle
{
class Component;
class ComponentButton;
class ComponentText;
class ComponentVisual;
class Event;
class GameScene_Hazeland;
} // namespace Vantle

/// The main menu between attacks, the state "main": its own screen "main" under the shared top
/// bar "topBar", the continent mini map, the threat value and the currency counters, opened in
/// one of three ways (back from an attack, back from the shops, or the plain start). It is the
/// state the game enters after loading and the one every attack returns to. It owns the world
/// map's controller and the 3D scene its globe turns in, and draws the globe between the UI's
/// layers.
class GameStateMain : public StateMachine::State, public IWorldMapHost, public IMainStateCallbacks
{
public:
    /// Why the user's data is being entered again (`SetSyncReceived`); 0 when nothing is pending.
    enum SYNC_RECIEVED_TYPE : int
    {
        SYNC_RECIEVED_NONE = 0,
        SYNC_RECIEVED_USER_DATA = 2,
    };
    /// The UI layer the globe is drawn at, between the menu's back layers and its screens.
    static constexpr unsigned int kGlobeLayer = 2;
    /// A graph bar's full height when the screen has no bars to take it from.
    static constexpr float kDefaultGraphHeight = 140.0f;
    static constexpr int kGraphBarCount = 6;

    /// `host` is the game that owns the state machine and `parts` what it owns; both outlive the
    /// state.
    GameStateMain(IGameHost& host, GameParts const& parts);
    ~GameStateMain() override;

    void Enter() override;
    /// Lets the world map's screen and its globe go.
    void Exit() override;
    /// The world map with its globe, and the globe scene's time.
    void Update(float seconds) override;
    /// The UI layers in number order, with the globe scene drawn at the globe's layer.
    void Draw() override;
    bool DrawsUserInterface() const override { return true; }
    /// Pauses the intro when it runs behind the menu.
    void ToPaused() override;
    void ToUnPaused() override {}

    /// A reward to fly on the menu; it is updated with the state until its flight ends.
    void AddTraveller(std::unique_ptr<RewardTraveller> traveller);
    /// Moves every reward on in the order they were added; the ones whose flight ended go.
    void UpdateTravellers(float seconds);
    std::size_t GetTravellerCount() const { return m_travellers.size(); }

    /// The mini map shows the continent and the threat level; with `destroy` the city just taken
    /// plays its fall.
    void SetUpMiniMap(int continent, int threatLevel, bool destroy) override;
    /// The mini map's city labels: the capital and the city of the marked step by name, the others
    /// by number.
    void NameMiniMapCities(int continent, int threatLevel);
    /// The first gadget slot the capital progression has opened that holds no gadget; -1 when
    /// every opened slot is filled or none is opened.
    int FindLeftoverGadgetSlot() const;
    /// Offers the gadget picker for the first opened slot without a gadget.
    void CheckForLeftoverGadgetToAward();
    /// After a debug jump to another capital: the world map is built again and the mini map shows
    /// the jump, the fall of the city left when the threat level moved.
    void DebugReload();
    void OnCampaignJumped() override { DebugReload(); }
    void StopDrawingParticles() { m_drawParticles = false; }
    bool IsDrawingParticles() const { return m_drawParticles; }
    void SetSyncReceived(SYNC_RECIEVED_TYPE type) { m_syncReceived = type; }
    void SetUpPrestigeUI() override;
    /// Kept for the screens that name it; the top bar counts its tokens itself.
    void QNUIUpdateTokens() override {}
    /// Opens the privacy policy in the browser.
    void PrivacyButtonCallback(Vantle::Component* component, bool& handled);
    /// The attack button: the game attacks the city of the next attack.
    void ToGameButtonCallback(Vantle::Component* component, bool& handled);
    /// A purchase finished later than it was made: the data is synchronised again.
    void OnPurchaseDeferredSuccessful(Vantle::Event const& event);

    // What the world-map callbacks of the menu's screens ask.

    Vantle::Component* GetMainScreen() override;
    void WorldMapSetCapital(bool select) override;
    /// Back to the capital chosen before, and the world map closes.
    void WorldMapReturnToPrevCapital() override;
    void WorldMapSequence(Vantle::AsciiString const& name) override;
    void SetWorldLayer(int layer) override { m_globeLayer = static_cast<unsigned int>(layer); }
    /// The survival challenge's best score and the friend's score to beat.
    void SetUpLeaderboardInfo() override;

    // What the world map asks of the menu: the game's touches, the cameras, the internet.

    bool GetDownTouch(WorldMapTouch& touch) const override;
    _Vector3<float> ScreenToWorld3D(_Vector2<float> const& screen) const override;
    _Vector3<float> ScreenToUIAbsolute(_Vector2<float> const& screen) const override;
    _Vector3<float> UIAbsoluteToWorld(_Vector3<float> const& ui) const override;
    _Vector3<float> UIAbsoluteToWorldMenu(_Vector3<float> const& ui) const override;
    _Vector3<float> WorldMenuToUI(_Vector3<float> const& world) const override;
    /// The gadget picker for the slot, with no item; nothing for a slot below 0 (no capital taken).
    void ShowGadgetPicker(int slot);
    bool IsInternetReachable() const override;

    /// A tap of the game's touch model, for the world map.
    void OnTapped(WorldMapTouch const& touch);
    WorldMapScreen& GetWorldMapScreen() { return m_worldMapScreen; }
    Vantle::GameScene_Hazeland* Get3DWorld() const override { return m_globeScene.Get(); }
    unsigned int GetGlobeLayer() const { return m_globeLayer; }

    /// The trigger the last opening fired on the screen; empty before the first.
    Vantle::AsciiString const& GetLastOpening() const { return m_lastOpening; }
    float GetGraphHeight() const { return m_graphHeight; }
    bool IsSyncPointSent() const { return m_syncPointSent; }

private:
    /// Binds the screen's components and the top bar's, fills the version and the handlers.
    void SetUpCallbacks();
    void SetUpTopBar();
    void SetUpCurrency();
    void FromShops();
    void ToGameStart();
    /// Tells the player, once, that the last load found the save damaged or missing.
    void ShowSaveNotice();
    void FromGame();
    /// Fills the colour-usage graph of the result banner.
    void SetUpGraph();
    /// Under each bar of the graph, the icon of the weapon its colour has equipped.
    void ShowGraphWeapons();
    void PlayOpening(char const* trigger);
    /// Plays the fall of the capital last taken on the globe, up to the offer it leads to.
    void PlayCapitalFall(WorldManager const& world);
    /// The globe scene through the menu camera in perspective.
    void DrawGlobe(GameCamera* camera);
    /// The campaign's progress as the push service's attributes, for messages aimed by progress.
    void TellPushServiceOfProgress();
    /// The particles of that layer through the globe's camera, while the menu draws particles.
    void DrawGlobeParticles(GameCamera* camera, int layer);
    /// Areas of the UI that the globe's sea covers with whole colour when it is drawn this frame.
    std::vector<Vantle::VantleRectangleT<float> > GlobeSeaCover(GameCamera* camera);
    /// The component at the path below the state's screen, or null.
    Vantle::Component* Find(char const* path) const;

    IGameHost& m_host;
    GameParts const& m_parts;
    // The components below belong to the screens, which the UI keeps while the state runs.
    Vantle::Component* m_redAlert;
    Vantle::ComponentButton* m_newItemsGadgets;
    Vantle::ComponentVisual* m_newHint;
    Vantle::Component* m_toGameHolder;
    Vantle::ComponentText* m_threatLevelValue;
    Vantle::ComponentText* m_healthValue;
    Vantle::ComponentText* m_healthTime;
    Vantle::ComponentText* m_locationText;
    Vantle::ComponentVisual* m_miniMap;
    Vantle::ComponentButton* m_privacyButton;
    Vantle::ComponentButton* m_toGameButton;
    std::array<Vantle::ComponentVisual*, kGraphBarCount> m_graphBars;
    float m_graphHeight;
    bool m_drawParticles;
    SYNC_RECIEVED_TYPE m_syncReceived;
    /// The layer the globe draws on.
    unsigned int m_globeLayer;
    bool m_syncPointSent;
    /// The prestige level the last start of the menu greeted.
    int m_greetedPrestigeLevel;
    Vantle::AsciiString m_lastOpening;
    /// The rewards flying on the menu, oldest first.
    std::list<std::unique_ptr<RewardTraveller>> m_travellers;
    /// Lives as long as the state; declared before the world map, whose globe leaves it first.
    Vantle::SmartPtr<Vantle::GameScene_Hazeland> m_globeScene;
    WorldMapScreen m_worldMapScreen;
};
