#pragma once

namespace Vantle
{

class UICallback;

/// Makes one callback of the engine table.
typedef UICallback* (*UICallbackFactory)();

/// Fills the table row of that name for a callback class of an area above the table's; called
/// from a static object of that class's source file. A row the table fills itself keeps its own.
void RegisterEngineCallbackFactory(char const* name, UICallbackFactory factory);

/// Creates the engine's UI callbacks and hands them to the UI manager in the order of the engine
/// callback table; the UI manager's initialisation calls it once.
void RegisterUICallbacks();

} // namespace Vantle
