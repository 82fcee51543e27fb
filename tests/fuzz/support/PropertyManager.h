#pragma once

#include "properties/GamePropertyManager.h"

namespace FuzzSupport
{

/// Starts the property manager once for the whole run, as the game does, so that files can name
/// the engine's property types.
inline void StartPropertyManager()
{
    static bool const s_started = [] {
        GamePropertyManager::Init(false, "base");
        return true;
    }();
    (void)s_started;
}

} // namespace FuzzSupport
