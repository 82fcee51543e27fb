#pragma once

#include "core/text/AsciiString.h"

namespace Vantle
{

class ComponentDrawLayer;
class SkuDefinition;
class UserInterfaceManager;

namespace QuoinUI
{

/// The UI manager singleton, made on first use.
UserInterfaceManager* GetManager();
/// Whether the singleton exists now (it is gone after its destruction at exit).
bool IsManagerValid();
/// The project's SKU of that name, the default SKU by its name in any case; null otherwise.
SkuDefinition* GetSku(AsciiString const& name);
bool SkuExists(AsciiString const& name);
/// Whether a live editor is connected to the UI; false without a manager.
bool IsEditorConnected();
/// A draw layer by name: a plain name is the UI manager's layer; "source.layer" names a layer of a
/// game's named draw-layer source.
ComponentDrawLayer* GetComponentDrawLayer(AsciiString const& name);

} // namespace QuoinUI
} // namespace Vantle
