#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"
#include "core/text/AsciiString.h"
#include "ui/focus/DpadFocusManager.h"

namespace Vantle
{

/// Something that can hold directional focus: an area to navigate by and to press, the focus
/// state with the timing of its highlight, a priority for the initial choice and a one-shot
/// request to win it. Held through `SmartPtr`; lives as long as a list or pointer of the manager
/// holds it.
class DpadFocusManager::BaseFocusableComponent : public virtual ReferenceCounter
{
public:
    /// The manager is not owned: it owns its focusables' references and outlives them.
    explicit BaseFocusableComponent(DpadFocusManager* manager);
    /// One that still has focus clears it and starts losing it, without telling the manager.
    ~BaseFocusableComponent() override;
    BaseFocusableComponent(BaseFocusableComponent const&) = delete;
    BaseFocusableComponent& operator=(BaseFocusableComponent const&) = delete;

    /// Advances the time since the last change of the focus state.
    virtual void Update(float seconds);
    /// Gaining focus also makes this the manager's focused focusable.
    virtual void SetFocus(bool focus);
    virtual bool IsValid() const { return false; }
    /// "none" here; "quoinui" marks a focusable of a UI component.
    virtual AsciiString const& GetType() const;
    /// Lets the focusable rewrite this update's navigation flags; nothing here.
    virtual void HandleNavigationInput(bool& up, bool& down, bool& left, bool& right, bool& select,
                                       bool& selectReleased);
    virtual bool HasFocus() const { return m_hasFocus; }
    virtual AsciiString ToString() const;
    /// Reached only by a move that points straight at it.
    virtual bool GetMustBeDirectlyNavigatedTo() const { return false; }
    virtual float GetPriority() const { return m_priority; }
    virtual void SetPriority(float priority) { m_priority = priority; }
    virtual bool GetRequestsFocus() const { return m_requestsFocus; }
    virtual void SetRequestsFocus(bool requests) { m_requestsFocus = requests; }

    /// Area used for navigation and for the emulated touch, in UI screen units.
    VantleRectangleT<float> const& GetBounds() const { return m_bounds; }
    void SetBounds(VantleRectangleT<float> const& bounds) { m_bounds = bounds; }
    bool IsLosingFocus() const { return m_losingFocus; }
    float GetFocusTime() const { return m_focusTime; }
    float GetFocusScale() const { return m_focusScale; }
    float GetFocusDuration() const { return m_focusDuration; }
    /// Progress of the highlight: focus time over its duration, within 0 and 1.
    float GetFocusProgress() const;
    bool IsQuoinUI() const;

protected:
    VantleRectangleT<float> m_bounds;
    bool m_hasFocus;
    /// Set when focus was taken away, cleared when it is gained: the highlight shrinks meanwhile.
    bool m_losingFocus;
    /// Seconds since the last change of the focus state.
    float m_focusTime;
    float m_focusScale;
    float m_focusDuration;
    float m_priority;
    bool m_requestsFocus;
    /// Not owned: see the constructor.
    DpadFocusManager* m_manager;
};

} // namespace Vantle
