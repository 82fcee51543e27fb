#pragma once

#include "core/base/SmartPtr.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "game/base/StateMachine.h"

#include <vector>

class InventoryItem;
class Snake;
class SnakeSegment;

namespace Vantle
{
class Component;
class IVantleParticleEmitter;
} // namespace Vantle

/// The space between two cities, the game state "Intro": the robot floats among effects that
/// follow the camera, and the player spends money on four space purchases (a repair of the whole
/// robot, the right to rearrange, a new segment and a new powerup segment) before continuing to
/// the next attack. The state is prepared in the background while the main menu runs and shown
/// when the game changes to it; the robot built here is carried into play and recorded in the
/// campaign's progress.
class IntroState : public StateMachine::State
{
public:
    enum SubState
    {
        SUBSTATE_BACKGROUND = 0,
        SUBSTATE_WAITING = 1,
        SUBSTATE_TRANSITION_OUT = 2,
    };

    /// Segments the pool holds: no purchase makes more.
    static constexpr int kMaxSegments = 96;
    /// Threat level from which the account gate is active.
    static constexpr int kAccountGateThreatLevel = 3;

    IntroState();
    ~IntroState() override;

    void EnterInBackground() override;
    void Enter() override;
    void Exit() override;
    void Update(float dt) override;
    /// Closes at once: the screen has no "out" animation to wait for.
    void UpdateClosing() override { m_closed = true; }

    /// Buys a segment of one of the comma-separated template names; false when nothing was bought.
    bool BuySegment(Vantle::AsciiString const& types);
    void BuyReconfigure();
    void BuyRepairAll();
    /// The completion of the four space purchases.
    void BuyItemCallback(InventoryItem* item, bool success);
    /// The next spawn point: the camera's position plus the offset after `index` (-1: after the
    /// one used last).
    _Vector2<float> GetNextSpawnPos(int index);
    /// Two loose segments combined in space: the tutorial pointer lets go.
    void SegmentCombined(SnakeSegment* first, SnakeSegment* second);
    void OnPressedContinue(Vantle::Component* button, bool& handled);

    /// A space price: the base price times the multiplier to the power of the purchases made so
    /// far, taken in single precision and cut to a whole number.
    static int ScaledPrice(int basePrice, int multiplier, int purchases);
    /// Whether the visit shows the story and no shop: a capital chosen on the map, or no threat yet.
    static bool IsStoryVisit();
    /// Marks the space tutorial's hints shown for a player who no longer needs them.
    static void MarkSpaceHints();

    int GetSubState() const { return m_subState; }
    bool IsReconfigureEnabled() const { return m_reconfigureEnabled; }
    bool IsRepairBought() const { return m_repairBought; }
    bool IsStoryVisitNow() const { return m_storyVisit; }
    bool AreAllAttached() const { return m_allAttached; }
    int GetNextSpawnIndex() const { return m_nextSpawnIndex; }
    Vantle::AsciiString const& GetSegmentToBuy() const { return m_segmentToBuy; }
    Snake* GetSnake() const { return m_snake; }
    void SetSpawnOffsets(_Vector2<float> const offsets[3]);

private:
    void SetUpSnake();
    void SetUpButtons();
    /// A bought segment at the next spawn point; null when the pool made none.
    SnakeSegment* SpawnBoughtSegment();
    void UpdateWaiting(float dt);
    void UpdateTransitionOut(float dt);
    void ReleaseEmitters();
    /// Every segment healed in full.
    void FinalHealAll();

    bool m_reconfigureEnabled;
    bool m_repairBought;
    // The components belong to the state's screen.
    Vantle::Component* m_continueHolder;
    Vantle::Component* m_buyButtons;
    bool m_allAttached;
    float m_time;
    /// Owned by the entity manager.
    Snake* m_snake;
    _Vector2<float> m_spawnOffsets[3];
    int m_nextSpawnIndex;
    Vantle::AsciiString m_segmentToBuy;
    int m_subState;
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> m_spaceEmitterA;
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> m_spaceEmitterB;
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> m_entryBurnEmitter;
    bool m_attachedShown;
    bool m_storyVisit;
};
