#pragma once

#include "Game.h"

/// The concrete game object.
class Prototype : public Game
{
public:
    Prototype() = default;
    ~Prototype() override = default;

protected:
    /// Creates the builders of the set-up table in order, then loads the guns' templates and the
    /// texture atlases' list.
    void SetUpBuilders() override;
};

/// The game's factory: the one game object. The engine calls it once, the first time the game
/// object is asked for.
Vantle::VantleGame* ReturnsAnInstanceOfThisVantleGame();
