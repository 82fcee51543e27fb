/*
 * Moves the focus reticle between world and screen coordinates, drives its crosshair animations
 * from the input's state times and sweeps two coordinate lines. SetFocusInput leads to the lookup
 * of the HUD parts; until a crosshair is found, UpdatePosition does nothing. UpdatePosition
 * records the point and state for the frame, and Update must run after it, because Update reads
 * the growing and tracking flags and clears them at its end. A frame without UpdatePosition thus
 * counts as released: the lines draw back, and the crosshair fades unless its last state was
 * firing.
 */
#include "FocusFireReticle.h"

#include "HudParts.h"

#include "game/base/GameTextUtilities.h"
#include "game/robot/FocusInput.h"
#include "game/world/IGameHost.h"
#include "ui/UserInterfaceManager.h"

#include <algorithm>
#include <string>

namespace
{
namespace FocusFireReticleLocal
{
/// A full sweep of the lines takes a sixth of a second.
const float kLineRate = 6.0f;
/// The map read-outs span this range of world units.
const float kLocationRange = 2000000.0f;
const char* const kCharging = "charging";
const char* const kFiring = "firing";
const char* const kCooling = "cooling";
const char* const kFadeOut = "fadeOut";

/// The share of the state's time gone; a state without time is over at once.
float Share(float time, float total)
{
    // With 0.5 s gone of 2 s the share is 0.25. The test also avoids a division by zero when no
    // input is set and the callers pass a total of 0.
    return total > 0.0f ? time / total : 1.0f;
}
} // namespace FocusFireReticleLocal
} // namespace

FocusFireReticle::FocusFireReticle(Vantle::Component* root, IGameHost& game)
    : m_game(game), m_lineProgress(0.0f), m_linesGrowing(false), m_trackWorld(false), m_linesEnabled(true),
      m_state(FOCUSFIRESTATE_IDLE), m_root(root), m_input(nullptr)
{
}

FocusFireReticle::~FocusFireReticle()
{
    HudParts::SetEnabled(m_horizontalLine.Get(), false);
    HudParts::SetEnabled(m_verticalLine.Get(), false);
    HudParts::SetEnabled(m_crossHair.Get(), false);
}

void FocusFireReticle::SetFocusInput(FocusInput* input)
{
    m_input = input;
    if (m_input == nullptr)
    {
        return;
    }
    if (m_input->GetFocusFunction() == FocusInput::FOCUSFUNCTION_MOVE)
    {
        SetHudComponent(Vantle::AsciiString("focusMove"), false);
    }
    else if (m_input->GetFocusFunction() == FocusInput::FOCUSFUNCTION_FIRE)
    {
        SetHudComponent(Vantle::AsciiString("focusFire"), true);
    }
    // The new input starts from the point the reticle already holds, not from one of its own.
    HandPointToInput();
}

void FocusFireReticle::HandPointToInput()
{
    if (m_input != nullptr)
    {
        m_input->SetReticlePoint(m_worldPosition);
    }
}

void FocusFireReticle::SetHudComponent(Vantle::AsciiString const& name, bool focusFire)
{
    m_linesEnabled = focusFire;
    Vantle::Component* root = m_root.Get();
    if (root == nullptr)
    {
        return;
    }
    m_horizontalLine = HudParts::FindVisual(root, "@focusFireHorizontal");
    m_verticalLine = HudParts::FindVisual(root, "@focusFireVertical");
    // The name becomes part of the lookup: "focusMove" searches for "@focusMoveCrossHair".
    std::string const crossHair = std::string("@") + name._GetPtr() + "CrossHair";
    m_crossHair = HudParts::Find(root, crossHair.c_str());
    m_horizontalText = HudParts::FindText(m_horizontalLine.Get(), "@text");
    m_verticalText = HudParts::FindText(m_verticalLine.Get(), "@text");
    HudParts::SetEnabled(m_horizontalLine.Get(), false);
    HudParts::SetEnabled(m_verticalLine.Get(), false);
    HudParts::SetEnabled(m_crossHair.Get(), false);
}

void FocusFireReticle::UpdatePosition(_Vector2<float> const& point, FocusFireState state, float stateTime, bool track,
                                      bool restartCooling)
{
    using namespace FocusFireReticleLocal;
    Vantle::Component* crossHair = m_crossHair.Get();
    if (crossHair == nullptr)
    {
        return;
    }
    HudParts::SetEnabled(crossHair, true);
    // Without tracking, the given point is ignored and the reticle keeps its place.
    if (track)
    {
        m_worldPosition = point;
        HandPointToInput();
    }
    // Animations start only on a change of state; the switch after this one runs on each call and
    // sets their progress. Entering idle stops nothing here, since Update handles the fade.
    if (state != m_state)
    {
        switch (state)
        {
        case FOCUSFIRESTATE_COOLDOWN:
            HudParts::StopAll(crossHair);
            HudParts::Play(crossHair, kCooling);
            break;
        case FOCUSFIRESTATE_FIRING:
            HudParts::StopAll(crossHair);
            HudParts::Play(crossHair, kFiring);
            // A new shot sweeps from the screen edge even if the lines of the last one were still
            // drawing back.
            m_lineProgress = 0.0f;
            break;
        case FOCUSFIRESTATE_CHARGING:
            HudParts::StopAll(crossHair);
            HudParts::Play(crossHair, kCharging);
            break;
        case FOCUSFIRESTATE_IDLE:
            break;
        }
    }
    switch (state)
    {
    case FOCUSFIRESTATE_CHARGING:
        // The position comes from the state's time rather than from playback, so the animation
        // cannot drift from the input's charge.
        crossHair->AnimationJumpTo(Vantle::AsciiString(kCharging),
                                   Share(stateTime, m_input != nullptr ? m_input->GetChargeTimeTotal() : 0.0f), true);
        break;
    case FOCUSFIRESTATE_FIRING:
        crossHair->AnimationJumpTo(Vantle::AsciiString(kFiring),
                                   Share(stateTime, m_input != nullptr ? m_input->GetFireTimeTotal() : 0.0f), true);
        m_linesGrowing = m_linesGrowing || m_linesEnabled;
        break;
    case FOCUSFIRESTATE_COOLDOWN:
    {
        // With a total of 3 s and 0.5 s gone, 2.5 is cut to 2 and the number shows 3; at 2.5 s
        // gone it shows 1.
        float const total = m_input != nullptr ? m_input->GetCooldownTimeTotal() : 0.0f;
        // A countdown that shows 1 in the last second.
        int const remaining = static_cast<int>(total - stateTime) + 1;
        HudParts::SetText(HudParts::FindText(crossHair, "number"), std::to_string(remaining));
        if (restartCooling)
        {
            HudParts::StopAll(crossHair);
            HudParts::Play(crossHair, kCooling);
        }
        break;
    }
    case FOCUSFIRESTATE_IDLE:
        break;
    }
    m_state = state;
    m_trackWorld = track;
}

void FocusFireReticle::UpdateLine(Vantle::Component* line, Vantle::Component* text, _Vector3<float> const& position,
                                  float coordinate, bool latitude)
{
    if (line == nullptr)
    {
        return;
    }
    HudParts::SetPosition(line, position);
    bool const shown = m_lineProgress > 0.0f;
    HudParts::SetEnabled(line, shown);
    if (shown && text != nullptr)
    {
        Vantle::AsciiString location;
        CreateLocationString(coordinate, FocusFireReticleLocal::kLocationRange, latitude, location);
        HudParts::SetText(text, location._GetPtr());
    }
}

void FocusFireReticle::Update(float dt)
{
    using namespace FocusFireReticleLocal;
    // At 60 frames a second the progress moves by 0.1 a frame, forwards while firing asks for it
    // and backwards otherwise.
    m_lineProgress += m_linesGrowing ? kLineRate * dt : -kLineRate * dt;
    m_lineProgress = std::clamp(m_lineProgress, 0.0f, 1.0f);
    _Vector2<float> workspace;
    if (Vantle::UserInterfaceManager::IsInstanceValid())
    {
        workspace = Vantle::UserInterfaceManager::GetInstance()->GetWorkspaceSize();
    }
    // While tracked, the world point is the master and the screen position follows the camera.
    // Once released, the screen position is kept and the world point is worked out from it, so a
    // moving camera changes where the input aims.
    if (m_trackWorld)
    {
        m_uiPosition = HudParts::WorldToUI(m_game.GetGameCamera(), _Vector3<float>(m_worldPosition.x, m_worldPosition.y, 0.0f));
    }
    else
    {
        _Vector3<float> const world = HudParts::UIToWorld(m_game.GetGameCamera(), m_uiPosition);
        m_worldPosition = _Vector2<float>(world.x, world.y);
        HandPointToInput();
    }
    // The lines never overshoot the reticle: each stops at its row or column.
    float const y = std::clamp(m_lineProgress * workspace.y, 0.0f, std::max(0.0f, m_uiPosition.y));
    UpdateLine(m_horizontalLine.Get(), m_horizontalText.Get(), _Vector3<float>(0.0f, y, 0.0f), m_worldPosition.x, true);
    float const x = std::clamp(m_lineProgress * workspace.x, 0.0f, std::max(0.0f, m_uiPosition.x));
    UpdateLine(m_verticalLine.Get(), m_verticalText.Get(), _Vector3<float>(x, 0.0f, 0.0f), m_worldPosition.y, false);

    if (Vantle::Component* crossHair = m_crossHair.Get())
    {
        if (!HudParts::SetPosition(crossHair, _Vector3<float>(m_uiPosition.x, m_uiPosition.y, 0.0f)))
        {
            HudParts::SetEnabled(crossHair, false);
        }
        bool const held = m_trackWorld || m_state == FOCUSFIRESTATE_FIRING;
        // The playing test keeps a fade already under way from being started again on the next
        // frame.
        if (!held && !HudParts::IsPlaying(crossHair, kFadeOut))
        {
            crossHair->StopAnimation(Vantle::AsciiString(kCharging), true);
            HudParts::Play(crossHair, kFadeOut);
        }
    }
    // Both flags last one frame; UpdatePosition has to set them again to keep the lines growing
    // and the point held.
    m_linesGrowing = false;
    m_trackWorld = false;
}
