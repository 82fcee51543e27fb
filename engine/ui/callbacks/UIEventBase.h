#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"
#include "core/base/WeakPtr.h"
#include "core/text/AsciiString.h"
#include "ui/callbacks/CRUDScript.h"

#include <cstddef>

namespace Vantle
{

class Component;

/// A component event: a name, the owner, the command script that screen files bind to it and the
/// listeners code adds (in the typed `UIEvent`).
class UIEventBase
{
public:
    /// Nonzero while an event runs its script and listeners; deferred deletions look at it.
    static i32 s_callingDepth;

    UIEventBase(Component* parent, AsciiString const& name) : m_parent(parent), m_name(name), m_suspension(nullptr) {}
    UIEventBase(UIEventBase const&) = delete;
    UIEventBase& operator=(UIEventBase const&) = delete;
    virtual ~UIEventBase() {}

    virtual bool HasListeners() const = 0;
    /// The event record itself plus what it allocates (statistics only).
    virtual std::size_t GetMemoryFootprint() const;
    /// The storage of the script and of the listener record.
    virtual std::size_t GetMemoryAllocationsSize() const { return m_script.GetMemoryAllocationsSize(); }
    /// Runs the script for the parent; true when it has no commands or ran to the end.
    virtual bool CallScript() { return m_script.Call(m_parent); }
    /// Nothing to run: the script has no commands (typed events also ask for no listeners).
    virtual bool IsEmpty() const { return m_script.NumCommands() == 0; }

    AsciiString const& GetName() const { return m_name; }
    Component* GetParent() const { return m_parent; }
    QuoinUI::CRUDScript& GetScript() { return m_script; }
    QuoinUI::CRUDScript const& GetScript() const { return m_script; }
    /// While the object the weak pointer names is alive, the event does not fire. Not owned: the
    /// pointer is a member of the owning component.
    void SetSuspension(WeakPtr<ReferenceCounter> const* suspension) { m_suspension = suspension; }
    bool IsSuspended() const { return m_suspension != nullptr && m_suspension->IsAlive(); }

protected:
    /// Nothing to do when empty or while suspended.
    bool ShouldFire() const { return !IsEmpty() && !IsSuspended(); }

private:
    /// Not owned: the component the event is a member of.
    Component* m_parent;
    AsciiString m_name;
    QuoinUI::CRUDScript m_script;
    WeakPtr<ReferenceCounter> const* m_suspension;
};

} // namespace Vantle
