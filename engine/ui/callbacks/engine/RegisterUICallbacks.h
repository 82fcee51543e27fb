#pragma once

namespace Vantle
{

/// Creates the engine's UI callbacks and hands them to the UI manager in the order of the engine
/// callback table; the UI manager's initialisation calls it once.
void RegisterUICallbacks();

} // namespace Vantle
