#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/Delegate.h"
#include "ui/UIUpdateMask.h"

#include <map>
#include <string>
#include <vector>

namespace Vantle
{

class StringTable;

/// The UI manager: screens, draw layers and their update.
class UserInterfaceManager
{
public:
    UserInterfaceManager();

    /// The one instance, made on first use.
    static UserInterfaceManager* GetInstance();

    /// Which layers update and draw: 1 while the game runs, 2 in the overlay mode.
    void SetApplicationUpdateMask(UIUpdateMask::Type mask) { m_applicationUpdateMask = mask; }
    UIUpdateMask::Type GetApplicationUpdateMask() const { return m_applicationUpdateMask; }

    /// Updates the UI for the frame; the calls queued by InvokeLater run at its end.
    void Update(float frameTime);
    /// Queues a call to run once on the main thread at the end of the next Update. Any thread.
    void InvokeLater(Delegate<void()> const& call);
    /// Draws the overlay's social layer.
    void DrawSocialOverlay();
    /// Draws the bounds of the UI components.
    void DrawComponentBounds();

    /// Registers a table (not owned; it outlives its registration) under a name; a name
    /// already registered keeps its first table.
    void AddStringTable(const char* name, StringTable* table);
    /// The table registered under the name, or null; never loads.
    StringTable* GetStringTable(const char* name) const;
    /// Forgets the table of that name.
    void RemoveStringTable(const char* name);

private:
    /// Runs the calls queued so far, in order.
    void RunInvokeLaterCalls();

    UIUpdateMask::Type m_applicationUpdateMask;
    std::map<std::string, StringTable*> m_stringTables;
    /// Guards m_invokeLaterCalls.
    CriticalSection m_invokeLaterLock;
    std::vector<Delegate<void()>> m_invokeLaterCalls;
};

} // namespace Vantle
