#pragma once

#include "core/math/Vector2.h"
#include "game/base/StateMachine.h"

#include <array>
#include <list>
#include <vector>

class Enemy;
class GameSession;
class IEntity;
class IGameHost;
class Snake;
class TiXmlElement;

namespace Vantle
{
class Component;
class ComponentCredits;
class ComponentVisual;
} // namespace Vantle

/// The credits, the game state "credits": the names of "xml/credits.xml" scroll up a credits list
/// over a world in which a freshly built robot of five to seven upgraded segments moves. A name
/// that scrolls into the middle of the view is paired with three enemies laid out along its text;
/// near the top the scrolling waits until every paired name is resolved (its enemies beaten, or
/// gone with the name). When the list ends, explosions fill the view until the player leaves.
class GameStateCredits : public StateMachine::State
{
public:
    enum SubState : int
    {
        SUBSTATE_SCROLLING = 0,
        SUBSTATE_DESTROYING = 1,
        SUBSTATE_END_SEQUENCE = 2,
    };

    static constexpr int kPairingCount = 10;
    static constexpr int kEnemiesPerPairing = 3;
    /// The pairing band is the middle share of the visible height; also text width to spacing.
    static constexpr float kBandShare = 0.8f;
    /// A paired name this close below the band's top stops the scrolling.
    static constexpr float kStopDistance = 50.0f;

    /// One name with its three enemies: 0 left of the text, 1 right, 2 in the middle.
    class EnemyCreditPairing
    {
    public:
        EnemyCreditPairing();
        /// Pairs a page; null frees the pairing.
        void SetComponent(Vantle::ComponentVisual* page);
        /// Frees the pairing; a silent free drops the enemies at once, else they die.
        void Disable(bool silent);
        /// Places the enemies along the paired text, or resolves the pairing.
        void Update(GameStateCredits const& state);
        /// One enemy of the pairing; null when the pool gives none.
        static Enemy* CreateEnemy();

        Vantle::ComponentVisual* m_component;
        std::array<Enemy*, kEnemiesPerPairing> m_enemies;
    };

    /// `host` is the game that owns the state machine; it outlives the state, and so does the
    /// game's play `session`, whose clock the credits' robot runs on (null for none).
    GameStateCredits(IGameHost& host, GameSession* session);
    ~GameStateCredits() override;

    void Enter() override;
    void EnterInBackground() override {}
    void Exit() override;
    void Update(float dt) override;
    /// The game draws the frame: the world with the credits' screen among its layers.
    void Draw() override;
    /// The screen's layer and those under it lie among the world's.
    bool DrawsUserInterfaceLayer(i32 layer) const override;
    /// Closes at once.
    void UpdateClosing() override { m_closed = true; }
    bool IsPersistent() override { return true; }
    void ToPaused() override {}
    void ToUnPaused() override {}

    void StartInBackground();
    /// Reads "xml/credits.xml" into the list's pages.
    void LoadCredits();
    void SetUpSnake();
    void UpdateCamera(float dt);
    /// Tells the robot's world the view: where the robot wanders and whom it may target.
    void ViewToSnakeWorld();
    /// The robot's target: the farthest enemy of a paired name inside the view; null for none.
    IEntity* FindRobotTarget(_Vector2<float> const& position) const;
    void UpdateScrolling(float dt);
    void UpdateEndSequence(float dt);
    void ToScrolling();
    void ToDestroying();
    void ToEndSequence();

    /// The pages a credits file takes: one per child element, and one more for every item that
    /// follows an element that is not an item (the spacer before it is counted there).
    static int CountPages(TiXmlElement const* root);
    /// Fills the list's pages from the file's elements, never past `pageCount` pages.
    static void FillPages(TiXmlElement const* root, Vantle::ComponentCredits& list, int pageCount);

    /// The band names are paired in, in world y (bottom, top).
    void GetBand(float& bottom, float& top) const;
    /// The world y of a component's UI position.
    float WorldY(Vantle::Component* component) const;
    /// The page's shown text: its enabled "name", else its enabled "category"; null for none.
    static Vantle::Component* ShownText(Vantle::Component* page);

    int GetSubState() const { return m_subState; }
    Snake* GetSnake() const { return m_snake; }
    Vantle::ComponentCredits* GetCredits() const { return m_credits; }
    std::vector<EnemyCreditPairing*> const& GetPairings() const { return m_pairings; }

private:
    IGameHost& m_host;
    GameSession* m_session;
    int m_subState;
    /// Not owned: the screen's list.
    Vantle::ComponentCredits* m_credits;
    /// Not owned: the list's pages in page order.
    std::list<Vantle::Component*> m_pages;
    /// Owned by the entity manager; null outside a visit.
    Snake* m_snake;
    /// Owned from Enter to Exit.
    std::vector<EnemyCreditPairing*> m_pairings;
};
