#pragma once

#include "core/base/Types.h"

#include <string>

namespace Vantle
{

class Component;

/// What the UI statistics ask of the UI manager above them: whether an editor listens, the tree
/// to count, and the connection the performance report goes to.
class IQuoinUIStatisticsHost
{
public:
    virtual ~IQuoinUIStatisticsHost() = default;

    virtual bool IsEditorConnected() = 0;
    /// The root of the UI tree; null before it exists.
    virtual Component* GetRootComponent() = 0;
    /// Screens the manager has loaded.
    virtual u32 GetLoadedScreenCount() = 0;
    /// Hands a message to the editor connection.
    virtual void SendEditorMessage(std::string const& message) = 0;
    /// The texture a texture component shows: an identity shared by every component showing the
    /// same texture, and its size in bytes. False for other components and components without one.
    virtual bool GetShownTexture(Component* component, void const*& identity, u32& byteSize) = 0;
};

} // namespace Vantle
