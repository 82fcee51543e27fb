#pragma once

namespace Vantle
{

class Component;

/// A UI event to raise at the end of the scene update, after the queued keyframe scripts. The UI
/// manager owns it once queued, runs it and deletes it; when its component is removed first, it is
/// deleted without running.
class UIDeferredEvent
{
public:
    explicit UIDeferredEvent(Component* component) : m_component(component) {}
    virtual ~UIDeferredEvent() {}
    UIDeferredEvent(UIDeferredEvent const&) = delete;
    UIDeferredEvent& operator=(UIDeferredEvent const&) = delete;

    virtual void Invoke() = 0;
    Component* GetComponent() const { return m_component; }

private:
    /// Not owned: the UI manager drops the event when the component is deleted.
    Component* m_component;
};

} // namespace Vantle
