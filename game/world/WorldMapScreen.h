#pragma once

#include "core/math/Vector2.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "game/world/IWorldMapHost.h"
#include "game/world/WorldMap.h"
#include "services/interfaces/LeaderboardTypes.h"

#include <vector>

namespace Vantle
{
class Component;
class ComponentSwipie;
class ComponentText;
class ComponentVisual;
class GameScene_Hazeland;
class ILeaderboardPage;
} // namespace Vantle

/// The controller of the main menu's world-map screen: it places the globe over the screen's
/// "@globeDummy", switches it between its small and its full-screen form with "@globeInput",
/// routes touches and taps to it, fires the screen's triggers when the selected capital changes,
/// places the lock badges over the capitals, shows the threat level and location title, and fills
/// the leaderboard list of the selected capital. The main menu state owns one, calls Init once and
/// Update every frame, and forwards the game's taps and the world-map UI callbacks to it.
class WorldMapScreen
{
public:
    /// Seconds of the full-screen globe without a change of selection before the hints show.
    static constexpr float kHintsDelay = 5.0f;

    /// `host`, `scene` (the 3D scene the globe is drawn in, null for none) and the campaign `world`
    /// the globe shows (null: none), none owned, outlive the controller.
    WorldMapScreen(IWorldMapHost* host, Vantle::GameScene_Hazeland* scene, WorldManager* world);
    ~WorldMapScreen();
    WorldMapScreen(WorldMapScreen const&) = delete;
    WorldMapScreen& operator=(WorldMapScreen const&) = delete;

    /// Binds the named components under `root`; each may be missing.
    void Init(Vantle::Component* root);
    void Update(float dt);
    /// The globe's set-up when the dummy becomes enabled.
    void Enable();
    void UpdateUI();
    void UpdateLocks();
    void UpdateLeaderboards();
    void OnContinentChanged();
    void LoadedPageCallback(Vantle::LeaderboardErrorType error, Vantle::ILeaderboardPage* page,
                            Vantle::LeaderboardDownloadStatus status);
    /// The game's tap: steers the globe when it lands on the full-screen globe input.
    void OnTapped(WorldMapTouch const& touch);
    void WorldTouchDown(Vantle::Component* component, _Vector2<float> const& position, bool& handled);
    void WorldTouchUp(Vantle::Component* component, _Vector2<float> const& position, bool& handled);
    /// Chooses (or clears) the capital the globe points at for a survival challenge; a locked
    /// capital cannot be chosen before the first prestige.
    void MapSetSelectedCapital(bool select);
    void MapReturnToPrevCapital();
    void Destroy();

    WorldMap& GetWorldMap() { return m_globe; }
    /// Whether the globe is up this frame: its dummy is on the screen.
    bool IsShown() const { return m_shown; }
    bool IsTouching() const { return m_touching; }
    int GetLeaderboardIndex() const { return m_leaderboardIndex; }
    bool IsLeaderboardRequested() const { return m_leaderboardRequested; }
    float GetHintsTimer() const { return m_hintsTimer; }
    std::vector<Vantle::ComponentVisual*> const& GetLocks() const { return m_locks; }

private:
    void FireTrigger(char const* name);
    void UnbindInput();

    /// Not owned.
    IWorldMapHost* m_host;
    WorldMap m_globe;
    // The components below belong to the screen, which outlives the controller's use of them.
    Vantle::Component* m_root;
    Vantle::ComponentVisual* m_globeDummy;
    /// Weak: at the game's end the UI goes before the states that hold this screen.
    Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::ComponentVisual> m_globeInput;
    Vantle::ComponentText* m_threatText;
    Vantle::ComponentText* m_locationText;
    Vantle::ComponentSwipie* m_leaderboardList;
    std::vector<Vantle::ComponentVisual*> m_locks;
    bool m_touching;
    bool m_shown;
    float m_hintsTimer;
    bool m_leaderboardRequested;
    int m_leaderboardIndex;
};
