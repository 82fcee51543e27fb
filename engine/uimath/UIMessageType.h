#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace UIMessageType
{

/// The kind of a posted UI message. The Min and Max names mark the ends of each group.
enum UIMessageType : i32
{
    UIMESSAGETYPE_INVALID = -1,
    UIMESSAGETYPE_NONE = 0,
    UIMESSAGETYPE_FIRSTVALID = 1,
    UIMESSAGETYPE_REALTIMEMIN = 1,
    UIMESSAGETYPE_DRAW = 1,
    UIMESSAGETYPE_DRAWCOMPONENT = 2,
    UIMESSAGETYPE_UPDATE = 3,
    UIMESSAGETYPE_UPDATECOMPONENT = 4,
    UIMESSAGETYPE_REALTIMEMAX = 4,
    UIMESSAGETYPE_INPUTMIN = 5,
    UIMESSAGETYPE_TOUCHDOWN = 5,
    UIMESSAGETYPE_TOUCHUP = 6,
    UIMESSAGETYPE_HANDLEINPUT = 7,
    UIMESSAGETYPE_INPUTMAX = 7,
    UIMESSAGETYPE_ANIMATIONMIN = 8,
    UIMESSAGETYPE_ANIMATIONDISPATCHEVENT = 8,
    UIMESSAGETYPE_ANIMATIONMAX = 8,
    UIMESSAGETYPE_COMMAND = 9,
};

// The group bits a listener's mask filters on.
enum Group : u32
{
    UIMESSAGEGROUP_NONE = 0,
    UIMESSAGEGROUP_REALTIME = 0x1,
    UIMESSAGEGROUP_INPUT = 0x2,
    UIMESSAGEGROUP_ANIMATION = 0x4,
    UIMESSAGEGROUP_COMMAND = 0x8,
    /// Any type outside the known range (above Command, or negative).
    UIMESSAGEGROUP_OTHER = 0x80000000u,
};

/// The value of the first name that equals the text exactly (case matters); -1 for any other
/// text.
UIMessageType Deserialize(char const* name);
/// The group bit of a type; none for type 0.
Group GetGroup(i32 type);

} // namespace UIMessageType
} // namespace Vantle
