#pragma once

#include "core/base/Types.h"
#include "uimath/UIMessageType.h"

namespace Vantle
{

namespace GameCore
{
class GameCoreEntity;
} // namespace GameCore

class UIMessageData;

// One posted UI message. It lives on the poster's stack for the length of the post, and so do
// the sender and the payload it points at.
class UIMessage
{
public:
    UIMessageType::UIMessageType type = UIMessageType::UIMESSAGETYPE_NONE;
    /// The sending entity's hash, for messages sent on behalf of a component.
    u32 senderId = 0;
    /// Not owned; null for the UI manager's own messages.
    GameCore::GameCoreEntity* sender = nullptr;
    /// Not owned; may be null.
    UIMessageData* data = nullptr;
};

} // namespace Vantle
