/*
 * Reads an animation from XML into typed keyframe tracks and timed event commands, then copies
 * them into a runtime animation on a component. Each value's property is looked up in the
 * component definition, and the type found there selects the track type. From then on the track's
 * own type id drives a dispatch that recovers the static type for parsing and for handing over.
 * The definition must therefore be set before `LoadFromXml`, or no value keyframe is kept.
 * `GiveToComponent` only reads, so one loaded animation can be given to several components.
 */
#include "ui/definitions/ComponentInstantiationAnimation.h"

#include "definitions/properties/PropertyDefinitionGeneric.h"
#include "ui/animation/IUIAnimationParent.h"
#include "ui/animation/UIAnimation.h"
#include "ui/animation/UIAnimationData.h"
#include "ui/animation/UIAnimationLerp.h"
#include "ui/definitions/ComponentDefinition.h"
#include "uimath/QuoinUIUtil.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>

namespace Vantle
{

namespace AnimationXmlLocal
{

static char const* const kGhostValue = "~~GHOST~~";
static char const* const kLoopAttribute = "loop";
static char const* const kLoopForeverText = "forever";
static char const* const kNextAnimationAttribute = "nextAnimation";
static char const* const kHasGhostFrameAttribute = "hasGhostFrame";
static char const* const kKeyframeElement = "keyframe";
static char const* const kKeyframeEventElement = "keyframeEvent";
static char const* const kKeyframeValueElement = "keyframeValue";
static char const* const kGhostKeyframeElement = "ghostKeyframe";
static char const* const kTimeMillisAttribute = "timeMillis";
static char const* const kTimeAttribute = "time";
static char const* const kPropertyAttribute = "property";
static char const* const kValueAttribute = "value";
static char const* const kInterpolationAttribute = "interpolation";
static char const* const kTypeAttribute = "type";
static char const* const kParamAttribute = "param";
static char const* const kCommandElement = "command";
static char const* const kNameAttribute = "name";
static char const* const kParameterElement = "parameter";
/// The old event form's short name for playing a sound.
static char const* const kOldSoundCommand = "sound";
static char const* const kPlaySoundCommand = "PlaySound";
static float const kSecondsPerMillisecond = 0.001f;

} // namespace AnimationXmlLocal

namespace QuoinUI
{
namespace UIValueKeyFrameUtil
{

// A function-local static is built on first use, so code that runs during static initialisation
// can call this without depending on the order of files.
AsciiString const& GhostValueStr()
{
    static AsciiString const s_ghostValue(AnimationXmlLocal::kGhostValue);
    return s_ghostValue;
}

} // namespace UIValueKeyFrameUtil
} // namespace QuoinUI

namespace AnimationXmlLocal
{

bool HasText(char const* text)
{
    return text != nullptr && *text != '\0';
}

/// Calls `action.template operator()<T>()` for the value type of an animatable property type id;
/// false for any other id.
template <typename Action>
bool DispatchAnimatableType(u32 type, Action&& action)
{
    // The action receives its type as an explicit template argument, not as a parameter, hence the
    // `template operator()` form. An id missing here can neither get a track nor be handed over.
    switch (type)
    {
    case UIPropertyType::UIPT_bool: action.template operator()<bool>(); return true;
    case UIPropertyType::UIPT_string: action.template operator()<AsciiString>(); return true;
    case UIPropertyType::UIPT_vector3: action.template operator()<_Vector3<float>>(); return true;
    case UIPropertyType::UIPT_vector2: action.template operator()<_Vector2<float>>(); return true;
    case UIPropertyType::UIPT_float: action.template operator()<float>(); return true;
    case UIPropertyType::UIPT_rotation: action.template operator()<ComponentRotation>(); return true;
    case UIPropertyType::UIPT_int: action.template operator()<int>(); return true;
    case UIPropertyType::UIPT_colour: action.template operator()<Colour>(); return true;
    case UIPropertyType::UIPT_Vector4: action.template operator()<_Vector4<float>>(); return true;
    case UIPropertyType::UIPT_uint: action.template operator()<unsigned int>(); return true;
    default: return false;
    }
}

/// The time of a "keyframe" or "keyframeEvent" element in milliseconds: "timeMillis", else
/// "time" in seconds, else 0.
u32 ReadTimeMillis(TiXmlElement const& element)
{
    char const* millis = element.Attribute(kTimeMillisAttribute);
    if (HasText(millis))
        return Deserialize<unsigned int>(millis);
    char const* seconds = element.Attribute(kTimeAttribute);
    // `std::atof` gives 0 for text that is not a number, so such a keyframe lands at the start.
    if (HasText(seconds))
        return QuoinUIUtil::SecondsToMillis(static_cast<float>(std::atof(seconds)));
    return 0;
}

/// "Linear" when absent; a name that is not a curve gives Invalid.
i32 ReadInterpolation(TiXmlElement const& element)
{
    char const* name = element.Attribute(kInterpolationAttribute);
    // Only a missing attribute means Linear. One that is present but empty still goes to
    // `Deserialize`.
    if (name == nullptr)
        return UIAnimationLerp::Linear;
    return UIAnimationLerp::Deserialize(AsciiString(name));
}

bool IsNamed(TiXmlElement const& element, char const* name)
{
    // Element names must match in exact case here, so "Keyframe" is ignored.
    return std::strcmp(element.Value(), name) == 0;
}

UIEventCommand MakeCommand(char const* name, std::vector<char const*> const& parameters)
{
    std::vector<UIEventCommand::Parameter> interned;
    interned.reserve(parameters.size());
    // A null parameter becomes an empty string instead of being skipped, so the parameters after
    // it keep their positions.
    for (char const* parameter : parameters)
        interned.emplace_back(AsciiString(parameter != nullptr ? parameter : ""));
    return UIEventCommand(UIEventCommand::Name(AsciiString(name != nullptr ? name : "")), interned);
}

} // namespace AnimationXmlLocal

void ComponentInstantiationAnimation::Set(ComponentInstantiationAnimation const& other)
{
    // Without this check, setting an animation from itself would clear the tracks it is about to
    // copy.
    if (&other == this)
        return;
    m_tracks.clear();
    m_loopCount = other.m_loopCount;
    m_name = other.m_name;
    m_skuName = other.m_skuName;
    m_nextAnimationName = other.m_nextAnimationName;
    for (std::pair<PropertyName, std::unique_ptr<GenericKeyFrameTrack>> const& entry : other.m_tracks)
    {
        // Each track is cloned because both animations own theirs through unique pointers. An
        // entry without a track is copied as an empty one, which `GiveToComponent` skips.
        m_tracks.emplace_back(entry.first,
                              std::unique_ptr<GenericKeyFrameTrack>(entry.second != nullptr ? entry.second->Clone() : nullptr));
    }
    m_keyframeEvents = other.m_keyframeEvents;
    m_definition = other.m_definition;
    m_ghostFrame = other.m_ghostFrame;
}

void ComponentInstantiationAnimation::LoadFromXml(TiXmlElement const& element)
{
    char const* loop = element.Attribute(AnimationXmlLocal::kLoopAttribute);
    if (loop == nullptr)
        m_loopCount = 0;
    else
        m_loopCount = std::strcmp(loop, AnimationXmlLocal::kLoopForeverText) == 0 ? kLoopForever : std::atoi(loop);

    // A missing or empty attribute leaves the earlier name in place, whereas the loop count and
    // ghost flag are always overwritten.
    char const* next = element.Attribute(AnimationXmlLocal::kNextAnimationAttribute);
    if (AnimationXmlLocal::HasText(next))
        m_nextAnimationName = Name(AsciiString(next));

    char const* ghostFrame = element.Attribute(AnimationXmlLocal::kHasGhostFrameAttribute);
    m_ghostFrame = ghostFrame != nullptr && Deserialize<bool>(ghostFrame) ? 1 : 0;

    // Keyframes are added to whatever the object already holds, so loading twice into one object
    // accumulates tracks' keyframes and event commands.
    for (TiXmlElement const* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (AnimationXmlLocal::IsNamed(*child, AnimationXmlLocal::kKeyframeElement))
            LoadKeyframe(*child);
        else if (AnimationXmlLocal::IsNamed(*child, AnimationXmlLocal::kKeyframeEventElement))
            LoadKeyframeEvent(*child);
    }
}

// Finds the track for the element's "property" attribute, creating it on first use. Null means the
// value has nowhere to go, and `LoadKeyframe` then skips that child but goes on with the rest.
ComponentInstantiationAnimation::GenericKeyFrameTrack* ComponentInstantiationAnimation::TrackForProperty(TiXmlElement const& element)
{
    char const* property = element.Attribute(AnimationXmlLocal::kPropertyAttribute);
    // A component type without a definition file names no properties, so nothing can be
    // animated on it.
    if (property == nullptr || m_definition == nullptr)
        return nullptr;
    AsciiString name(property);
    PropertyDefinitionGeneric const* definition = m_definition->FindPropertyDefinition(name);
    if (definition == nullptr)
        return nullptr;
    GenericKeyFrameTrack* track = nullptr;
    // The lambda runs only for an animatable type, so for any other id the track stays null and
    // none is created.
    AnimationXmlLocal::DispatchAnimatableType(definition->GetType(), [&]<typename T>() { track = &GetOrCreateTrack<T>(name); });
    return track;
}

void ComponentInstantiationAnimation::LoadKeyframe(TiXmlElement const& element)
{
    // One time serves every value in the element, so a keyframe at 500 that sets two properties
    // adds an entry at 500 to each of two tracks.
    u32 const time = AnimationXmlLocal::ReadTimeMillis(element);
    for (TiXmlElement const* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        bool const isValue = AnimationXmlLocal::IsNamed(*child, AnimationXmlLocal::kKeyframeValueElement);
        if (!isValue && !AnimationXmlLocal::IsNamed(*child, AnimationXmlLocal::kGhostKeyframeElement))
            continue;
        GenericKeyFrameTrack* track = TrackForProperty(*child);
        if (track == nullptr)
            continue;
        // A ghost keyframe adds no entry to the track. It only sets the track's ghost
        // interpolation, its time is not used, and a later one for the same property replaces the
        // earlier setting.
        if (!isValue)
        {
            track->SetGhostInterpolation(AnimationXmlLocal::ReadInterpolation(*child));
            continue;
        }
        char const* value = child->Attribute(AnimationXmlLocal::kValueAttribute);
        // A missing value is parsed as empty text, so the keyframe is still added.
        AsciiString const text(value != nullptr ? value : "");
        i32 const interpolation = AnimationXmlLocal::ReadInterpolation(*child);
        // The type id comes from the track itself, which keeps the static cast below in step with
        // the type the track was created with.
        AnimationXmlLocal::DispatchAnimatableType(track->GetPropertyType(), [&]<typename T>() {
            KeyFrameType<T> keyframe;
            keyframe.SetTimeMillis(time);
            keyframe.FromString(text);
            keyframe.SetInterpolation(interpolation);
            static_cast<KeyFrameTrack<T>*>(track)->AddKeyframe(keyframe);
        });
    }
}

void ComponentInstantiationAnimation::LoadKeyframeEvent(TiXmlElement const& element)
{
    u32 const time = AnimationXmlLocal::ReadTimeMillis(element);
    // Event keyframes of equal times merge into the first, which keeps its place in the list.
    KeyframeEvent* keyframe = nullptr;
    // Events at 500, 200 and 500 give two entries in the order 500, 200, with the third element's
    // commands appended to the first entry. The list is not sorted by time.
    for (KeyframeEvent& existing : m_keyframeEvents)
    {
        if (existing.GetTimeMillis() == time)
        {
            keyframe = &existing;
            break;
        }
    }
    if (keyframe == nullptr)
    {
        m_keyframeEvents.emplace_back(time);
        // The pointer is taken after the insertion, which may move the elements, and stays valid
        // because nothing more is added to this list below.
        keyframe = &m_keyframeEvents.back();
    }

    char const* type = element.Attribute(AnimationXmlLocal::kTypeAttribute);
    // The short form puts one command with at most one parameter directly on the event element. It
    // can be combined with "command" children, whose commands follow it.
    if (AnimationXmlLocal::HasText(type))
    {
        // With type "sound" and param "click", the stored command is "PlaySound" with the single
        // parameter "click". Other types are used as the command name unchanged.
        char const* name = std::strcmp(type, AnimationXmlLocal::kOldSoundCommand) == 0 ? AnimationXmlLocal::kPlaySoundCommand : type;
        char const* param = element.Attribute(AnimationXmlLocal::kParamAttribute);
        std::vector<char const*> parameters;
        if (AnimationXmlLocal::HasText(param))
            parameters.push_back(param);
        keyframe->GetCommands().push_back(AnimationXmlLocal::MakeCommand(name, parameters));
    }

    for (TiXmlElement const* command = element.FirstChildElement(); command != nullptr; command = command->NextSiblingElement())
    {
        if (!AnimationXmlLocal::IsNamed(*command, AnimationXmlLocal::kCommandElement))
            continue;
        std::vector<char const*> parameters;
        for (TiXmlElement const* parameter = command->FirstChildElement(); parameter != nullptr;
             parameter = parameter->NextSiblingElement())
        {
            // A "parameter" without a value is pushed as null and becomes an empty string in
            // `MakeCommand`, so it still counts as a position.
            if (AnimationXmlLocal::IsNamed(*parameter, AnimationXmlLocal::kParameterElement))
                parameters.push_back(parameter->Attribute(AnimationXmlLocal::kValueAttribute));
        }
        keyframe->GetCommands().push_back(AnimationXmlLocal::MakeCommand(command->Attribute(AnimationXmlLocal::kNameAttribute), parameters));
    }
}

void ComponentInstantiationAnimation::GiveToComponent(IUIAnimationParent* component) const
{
    if (component == nullptr)
        return;
    // The component creates the animation and may return null, in which case none of the tracks or
    // events are handed over.
    UIAnimation* animation = component->AddAnimation(m_name, m_loopCount, m_nextAnimationName.GetValue());
    if (animation == nullptr)
        return;
    UIAnimationData* data = animation->GetData();
    data->SetGhostFrame(m_ghostFrame == 1);
    for (std::pair<PropertyName, std::unique_ptr<GenericKeyFrameTrack>> const& entry : m_tracks)
    {
        GenericKeyFrameTrack const* track = entry.second.get();
        if (track == nullptr)
            continue;
        AnimationXmlLocal::DispatchAnimatableType(track->GetPropertyType(), [&]<typename T>() {
            UIAnimationTrack<T>* runtime = animation->GetOrCreateTrack<T>(track->GetPropertyName().GetValue());
            // The ghost interpolation read from "ghostKeyframe" becomes the lead-in curve of the
            // runtime track as a whole, separate from the curves of its keyframes.
            runtime->GetData()->m_leadInCurve = track->GetGhostInterpolation();
            for (KeyFrameType<T> const& keyframe : static_cast<KeyFrameTrack<T> const*>(track)->GetKeyframes())
            {
                runtime->GetData()->AddKeyframe(UIValueKeyFrame<T>(keyframe.GetTimeMillis(), keyframe.GetValue(),
                                                                   keyframe.GetInterpolation(), keyframe.IsGhost() ? 1 : 0));
                // The time of every value keyframe is also reported to the animation's shared
                // data, since the keyframe itself goes only into its own track's data.
                data->KeyframeAdded(keyframe.GetTimeMillis());
            }
        });
    }
    // Events are passed in seconds while value keyframes stay in milliseconds: an event at 1500 is
    // added at 1.5. They go in list order, which is the order in which each time first appeared.
    for (KeyframeEvent const& keyframe : m_keyframeEvents)
        data->AddKeyframeEvent(static_cast<float>(keyframe.GetTimeMillis()) * AnimationXmlLocal::kSecondsPerMillisecond, keyframe.GetCommands());
}

} // namespace Vantle
