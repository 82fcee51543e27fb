#pragma once

#include "core/base/Delegate.h"
#include "properties/GameProperty.h"

class GamePropertyContainer;

/// The static link between the property tree and the on-device editor: it holds the root the
/// editor shows. Its other notifications are hooks for the editor and do nothing here. The
/// editor and the input layer sit above the property system, so they install how the editor is
/// opened and how touches are counted.
class GamePropertyPipe
{
public:
    typedef Vantle::Delegate<void()> LaunchHandler;
    typedef Vantle::Delegate<int()> TouchCounter;
    typedef Vantle::Delegate<bool()> SimulatorQuery;

    /// Opens the editor through the installed launch handler (nothing when none is installed).
    static void LaunchEditor();
    /// The pointers down on all pointer devices, as the installed counter says (0 without one).
    static int GetNumTouchesDown();
    static void SetLaunchHandler(LaunchHandler const& handler);
    static void SetTouchCounter(TouchCounter const& counter);
    /// Whether the platform reports the simulator, as the installed query says (false without
    /// one); the editor gesture takes two fingers there instead of three.
    static bool IsSimulator();
    static void SetSimulatorQuery(SimulatorQuery const& query);
    /// Makes the container the root (null or a non-container makes the root null).
    static void SetUpGamePropertyPipe(GameProperty* root);
    /// Makes the root null.
    static void CloseGamePropertyPipe();
    static _GamePropertyPtr<GamePropertyContainer> const& GetRootProperty();
    /// Called once per manager update.
    static void UpdateGamePropertyPipe() {}
    /// Called around `GamePropertyContainer::RemoveRedundantProperties`.
    static void GamePropertyRemoved(GamePropertyContainer*, GameProperty*) {}
    static void GamePropertyAdded(GamePropertyContainer*, GameProperty*) {}

private:
    static _GamePropertyPtr<GamePropertyContainer>& GetRoot();
};
