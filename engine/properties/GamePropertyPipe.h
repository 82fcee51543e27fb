#pragma once

#include "properties/GameProperty.h"

class GamePropertyContainer;

/// The static link between the property tree and the on-device editor: it holds the root the
/// editor shows. Its other notifications are hooks for the editor and do nothing here.
class GamePropertyPipe
{
public:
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
