#pragma once

namespace Vantle
{

class UIComponentTypeInfo;

namespace QuoinUI
{

/// Registers the engine's built-in component types, in their fixed order. Every type has already
/// registered itself when its record was built, so this changes nothing unless a record had not
/// been registered yet. The UI manager runs it once when it initialises.
void RegisterBuiltInComponents();

/// The records `RegisterBuiltInComponents` registers, in its order (a record may appear twice);
/// null ends the list.
UIComponentTypeInfo* const* GetBuiltInComponentTypes();

} // namespace QuoinUI
} // namespace Vantle
