#pragma once

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "game/robot/FocusInput.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/components/Component.h"

class IGameHost;

/// The HUD's picture of the robot's timed focus command: a crosshair at the chosen point that
/// charges, fires and counts its cooling down, and for focus fire two lines sweeping in from the
/// screen's top and left edges with the point's map coordinates. The focus input reports its
/// state; the HUD places the reticle every frame.
class FocusFireReticle
{
public:
    /// The root is the HUD's; its parts are found once a focus element is named. The reticle
    /// is placed through the camera of the game given, which outlives it.
    FocusFireReticle(Vantle::Component* root, IGameHost& game);
    ~FocusFireReticle();
    FocusFireReticle(FocusFireReticle const&) = delete;
    FocusFireReticle& operator=(FocusFireReticle const&) = delete;

    /// The input the reticle shows: its function names the crosshair, its state times scale the
    /// crosshair's animations, and it is told the point the reticle stands on. Not owned.
    void SetFocusInput(FocusInput* input);
    /// Moves the reticle to the point and shows the state; `track` says a finger holds the
    /// point, `restartCooling` that the press began this frame.
    void UpdatePosition(_Vector2<float> const& point, FocusFireState state, float stateTime, bool track,
                        bool restartCooling);
    /// Shows the named HUD component and marks whether the reticle serves focus fire.
    void SetHudComponent(Vantle::AsciiString const& name, bool focusFire);
    /// The point the reticle shows.
    _Vector2<float> GetPosition() const { return m_worldPosition; }

    /// Sweeps the lines, follows the point and fades the crosshair out once no one holds it.
    void Update(float dt);

    float GetLineProgress() const { return m_lineProgress; }
    FocusFireState GetState() const { return m_state; }
    _Vector3<float> const& GetUIPosition() const { return m_uiPosition; }

private:
    /// The reticle's point changed: the input aims there.
    void HandPointToInput();
    void UpdateLine(Vantle::Component* line, Vantle::Component* text, _Vector3<float> const& position,
                    float coordinate, bool latitude);

    IGameHost& m_game;
    float m_lineProgress;
    bool m_linesGrowing;
    bool m_trackWorld;
    bool m_linesEnabled;
    _Vector2<float> m_worldPosition;
    _Vector3<float> m_uiPosition;
    FocusFireState m_state;
    Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::Component> m_horizontalLine;
    Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::Component> m_verticalLine;
    Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::Component> m_crossHair;
    Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::Component> m_horizontalText;
    Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::Component> m_verticalText;
    Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::Component> m_root;
    FocusInput* m_input;
};
