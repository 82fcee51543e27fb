/*
 * Maps message names to their numeric types, and types to the group bits a listener's mask filters
 * on. The two functions share no changing state: one searches a constant table and the other
 * compares ranges, so neither depends on an earlier call.
 */
#include "uimath/UIMessageType.h"

#include <cstring>

namespace Vantle
{
namespace UIMessageType
{

struct NamedType
{
    char const* m_name;
    UIMessageType m_value;
};

// Searched front to back: several names share one value.
static const NamedType kNames[] = {
    {"Invalid", UIMESSAGETYPE_INVALID},
    {"None", UIMESSAGETYPE_NONE},
    {"FirstValid", UIMESSAGETYPE_FIRSTVALID},
    {"RealtimeMin", UIMESSAGETYPE_REALTIMEMIN},
    {"Draw", UIMESSAGETYPE_DRAW},
    {"DrawComponent", UIMESSAGETYPE_DRAWCOMPONENT},
    {"Update", UIMESSAGETYPE_UPDATE},
    {"UpdateComponent", UIMESSAGETYPE_UPDATECOMPONENT},
    {"RealtimeMax", UIMESSAGETYPE_REALTIMEMAX},
    {"InputMin", UIMESSAGETYPE_INPUTMIN},
    {"TouchDown", UIMESSAGETYPE_TOUCHDOWN},
    {"TouchUp", UIMESSAGETYPE_TOUCHUP},
    {"HandleInput", UIMESSAGETYPE_HANDLEINPUT},
    {"InputMax", UIMESSAGETYPE_INPUTMAX},
    {"AnimationMin", UIMESSAGETYPE_ANIMATIONMIN},
    {"AnimationDispatchEvent", UIMESSAGETYPE_ANIMATIONDISPATCHEVENT},
    {"AnimationMax", UIMESSAGETYPE_ANIMATIONMAX},
    {"Command", UIMESSAGETYPE_COMMAND},
};

UIMessageType Deserialize(char const* name)
{
    // strcmp needs a real string, so null is answered before the search.
    if (name == nullptr)
    {
        return UIMESSAGETYPE_INVALID;
    }
    for (NamedType const& entry : kNames)
    {
        if (std::strcmp(entry.m_name, name) == 0)
        {
            return entry.m_value;
        }
    }
    return UIMESSAGETYPE_INVALID;
}

Group GetGroup(i32 type)
{
    // None is below every range and would otherwise fall through to the other group.
    if (type == UIMESSAGETYPE_NONE)
    {
        return UIMESSAGEGROUP_NONE;
    }
    // Both ends count: types 1 to 4 are realtime, 5 to 7 input and 8 alone animation. A type added
    // outside its group's Min and Max is not found here.
    if (type >= UIMESSAGETYPE_REALTIMEMIN && type <= UIMESSAGETYPE_REALTIMEMAX)
    {
        return UIMESSAGEGROUP_REALTIME;
    }
    if (type >= UIMESSAGETYPE_INPUTMIN && type <= UIMESSAGETYPE_INPUTMAX)
    {
        return UIMESSAGEGROUP_INPUT;
    }
    if (type >= UIMESSAGETYPE_ANIMATIONMIN && type <= UIMESSAGETYPE_ANIMATIONMAX)
    {
        return UIMESSAGEGROUP_ANIMATION;
    }
    if (type == UIMESSAGETYPE_COMMAND)
    {
        return UIMESSAGEGROUP_COMMAND;
    }
    // For example, -1 and 10 match no test above and end here.
    return UIMESSAGEGROUP_OTHER;
}

} // namespace UIMessageType
} // namespace Vantle
