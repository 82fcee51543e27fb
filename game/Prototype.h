#pragma once

#include "Game.h"

/// The concrete game object.
class Prototype : public Game
{
public:
    Prototype() = default;
    ~Prototype() override = default;
};

/// The game's factory: the one game object. The engine calls it once, the first time the game
/// object is asked for.
Vantle::VantleGame* ReturnsAnInstanceOfThisVantleGame();
