#pragma once

#include "core/base/SmartPtr.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "core/math/RandomSelectorRegrowth.h"
#include "core/math/Vector3.h"
#include "game/base/StateMachine.h"
#include "game/states/HeldSegment.h"
#include "properties/GameProperty.h"

#include <vector>

class CameoSequenceProperties;
class GamePropertyContainer;
class GameParts;
class IGameHost;
class ISessionHost;
class InventoryItem;
class ScreenFlash;
class Snake;
class SnakeSegment;
class TouchTable;
struct SnakeRequest;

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

    /// `host` is the game that owns the state machine, `parts` what it owns, `sessionHost` the same
    /// game's clock and shop (null for none), `touches` its touches, which the state reads each
    /// frame and marks with the segments it holds, and `flash` its screen flash; all outlive the
    /// state.
    IntroState(IGameHost& host, GameParts const& parts, ISessionHost* sessionHost, TouchTable& touches, ScreenFlash& flash);
    ~IntroState() override;

    /// Starts a visit to space from the main menu: the scene is prepared behind the menu when it
    /// is not already, and the game changes to the space state at its next update.
    static void StartVisit(StateMachine& machine);

    void EnterInBackground() override;
    void Enter() override;
    void Exit() override;
    void Update(float dt) override;
    /// Behind the menu the scene goes into the game's render target; with the screen shown, the
    /// game draws the frame with it.
    void Draw() override;
    /// With the screen shown, its layer and those under it lie among the world's.
    bool DrawsUserInterfaceLayer(i32 layer) const override;
    /// Closes at once: the screen has no "out" animation to wait for.
    void UpdateClosing() override { m_closed = true; }
    bool IsPersistent() override { return true; }
    void ToPaused() override {}
    void ToUnPaused() override {}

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
    /// What the robot asks of the state it runs in, performed in space: flashes on space's own
    /// flash quad, the camera's shakes and nudges, the colours' campaign play time and game
    /// events. A fight's own requests (its HUD, score, slow motion) are reported as skipped.
    void OnSnakeRequest(SnakeRequest const& request);
    void OnPressedContinue(Vantle::Component* button, bool& handled);

    /// A space price: the base price times the multiplier to the power of the purchases made so
    /// far, taken in single precision and cut to a whole number.
    static int ScaledPrice(int basePrice, int multiplier, int purchases);
    /// Whether the visit shows the story and no shop: a capital chosen on the map, or no threat yet.
    bool IsStoryVisit() const;
    /// Marks the space tutorial's hints shown for a player who no longer needs them.
    void MarkSpaceHints() const;

    int GetSubState() const { return m_subState; }
    bool IsReconfigureEnabled() const { return m_reconfigureEnabled; }
    bool IsRepairBought() const { return m_repairBought; }
    bool IsStoryVisitNow() const { return m_storyVisit; }
    bool AreAllAttached() const { return m_allAttached; }
    int GetNextSpawnIndex() const { return m_nextSpawnIndex; }
    Vantle::AsciiString const& GetSegmentToBuy() const { return m_segmentToBuy; }
    Snake* GetSnake() const { return m_snake; }
    void SetSpawnOffsets(_Vector2<float> const offsets[3]);
    /// The x the camera is steered to.
    float GetCameraTargetX() const { return m_cameraX; }
    /// The segment the tutorial pointer points at; null while it is hidden.
    SnakeSegment* GetTutorialSegment() const { return m_tutorialSegment; }
    /// The tutorial pointer's effect; null while it is hidden.
    Vantle::IVantleParticleEmitter* GetTutorialEmitter() const { return m_tutorialEmitter.Get(); }
    /// Whether the repair effect is running.
    bool IsHealing() const { return m_healTimer >= 0.0f; }
    int GetHealedCount() const { return m_healedCount; }
    /// Whether the reconfigure pulse is running.
    bool IsReconfigurePulsing() const { return m_reconfigureTimer >= 0.0f; }
    /// The joint markers shown while rearranging is enabled.
    size_t GetJointEmitterCount() const { return m_configureEmitters.size(); }
    /// The last state sent to the left and right scroll arrows.
    bool IsScrollLeftOn() const { return m_scrollLeftOn; }
    bool IsScrollRightOn() const { return m_scrollRightOn; }
    /// The robot may be rearranged now: two segments at least, and the gadget or the purchase.
    bool CanRearrange() const;

private:
    /// The scene, as the batch holds it, into the game's render target.
    void DrawIntoRenderTarget();
    void SetUpSnake();
    /// Copies the equipped weapons, armour levels and loadout tables into the robot's world.
    void ShareLoadoutWithRobot();
    void SetUpButtons();
    /// A bought segment at the next spawn point; null when the pool made none.
    SnakeSegment* SpawnBoughtSegment();
    /// Buys the item for its button of the buy row; a price out of reach flashes the button
    /// beside the top bar's own flash of the missing currency.
    void BuyFromRow(InventoryItem* item, char const* button);
    void UpdateCamera(float dt);
    void UpdateWaiting(float dt);
    void UpdateTransitionOut(float dt);
    void UpdateInput(float dt);
    void UpdateInputSegment(float dt, HeldSegment& held, _Vector2<float> const& target);
    void UpdateCrosshair(HeldSegment& held, SnakeSegment* segment, _Vector2<float> const& target);
    void UpdateTutorial();
    void PickNextTutorialSegment();
    void CancelTutorial();
    void StartHealingEffect();
    void UpdateHealingEffect(float dt);
    /// Every segment healed in full; with `effects` each shows the repair effect and the end cue
    /// plays.
    void FinalHealAll(bool effects);
    void UpdateReconfigureEffect(float dt);
    /// The emitters follow the camera and the head.
    void UpdateEmitters();
    /// The robot reads the camera through its world: copied in before the entities update.
    void ShareCameraWithRobot();
    void ShowCameo();
    void PlaySpaceMusic();
    void FireAttachedHints();
    /// No "SnakeSegment" floats loose in space.
    bool AllSegmentsAttached() const;
    /// Shows on the continue holder whether every segment is attached, as the frame's check
    /// would, so that CONTINUE does not open the visit looking as the last visit left it.
    void ShowAttachedOnEntry();
    void ReleaseEmitters();
    void ReleaseJointEmitters(size_t keep);
    void ReleaseCrosshairs();

    IGameHost& m_host;
    GameParts const& m_parts;
    ISessionHost* m_sessionHost;
    TouchTable& m_touches;
    ScreenFlash& m_flash;
    bool m_reconfigureEnabled;
    bool m_repairBought;
    // The components belong to the state's screen.
    Vantle::Component* m_continueHolder;
    Vantle::Component* m_buyButtons;
    Vantle::Component* m_scrollLeft;
    Vantle::Component* m_scrollRight;
    bool m_scrollLeftOn;
    bool m_scrollRightOn;
    bool m_allAttached;
    float m_time;
    /// Owned by the entity manager.
    Snake* m_snake;
    float m_lastTutorialTime;
    _Vector2<float> m_spawnOffsets[3];
    /// Not owned: a segment of the entity manager, forgotten when it is inserted or destroyed.
    SnakeSegment* m_tutorialSegment;
    int m_nextSpawnIndex;
    Vantle::AsciiString m_segmentToBuy;
    float m_cameraX;
    RandomSelectorRegrowth m_musicSelector;
    _GamePropertyPtr<GamePropertyContainer> m_introCameos;
    _GamePropertyPtr<CameoSequenceProperties> m_cameo;
    int m_subState;
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> m_spaceEmitterA;
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> m_spaceEmitterB;
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> m_entryBurnEmitter;
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> m_tutorialEmitter;
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> m_repairChargeEmitter;
    HeldSegment m_heldSegments[16];
    /// Where each held loose segment was picked up: the glide to the finger runs from there, so
    /// it depends on the hold time alone and not on the frame rate.
    _Vector2<float> m_grabStart[16];
    float m_healTimer;
    int m_healedCount;
    float m_reconfigureTimer;
    std::vector<Vantle::SmartPtr<Vantle::IVantleParticleEmitter>> m_configureEmitters;
    bool m_attachedShown;
    bool m_storyVisit;
};
