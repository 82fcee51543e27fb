#pragma once

#include "properties/GameProperty.h"

/// The abstract base of every value property (the leaves of the tree).
class GamePropertyValue : public GameProperty
{
public:
    static GamePropertyTypeInfo TypeInfo;

    GamePropertyValue() { SetTypeInfo(&TypeInfo); }

    /// True when the value equals the default that code declared.
    virtual bool IsDefaultValue() = 0;
};
