#pragma once

namespace Vantle
{

class UICallback;

typedef UICallback* (*UICallbackFactory)();

/// The factory of a callback class made by its default constructor.
template <typename T>
UICallback* MakeUICallback()
{
    return new T();
}

/// Gives a row of the engine callback table whose class lives in an area above this one its
/// factory. Made as a static object in that area, before the UI manager registers the callbacks.
class UICallbackFactoryRegistration
{
public:
    UICallbackFactoryRegistration(char const* name, UICallbackFactory factory);
};

/// Fills the table row of that name for a callback class of an area above the table's; called
/// from a static object of that class's source file. A row the table fills itself keeps its own.
void RegisterEngineCallbackFactory(char const* name, UICallbackFactory factory);

/// Creates the engine's UI callbacks and hands them to the UI manager in the order of the engine
/// callback table; the UI manager's initialisation calls it once.
void RegisterUICallbacks();

} // namespace Vantle
