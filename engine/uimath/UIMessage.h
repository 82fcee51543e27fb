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

// One posted UI message, built on the poster's stack for the length of the post together with
// its payload.
class UIMessage
{
public:
    UIMessageType::UIMessageType m_type = UIMessageType::UIMESSAGETYPE_NONE;
    /// The sending entity's hash, for messages sent on behalf of a component.
    u32 m_senderId = 0;
    /// Not owned; null for the UI manager's own messages.
    GameCore::GameCoreEntity* m_sender = nullptr;
    /// Not owned; may be null.
    UIMessageData* m_data = nullptr;
};

} // namespace Vantle
