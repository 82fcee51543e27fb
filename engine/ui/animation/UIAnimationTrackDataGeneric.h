#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "definitions/IDString.h"
#include "definitions/PropertyNameTable.h"
#include "definitions/properties/UIPropertyType.h"
#include "ui/animation/UIAnimationLerp.h"

namespace Vantle
{

/// The keyframes of one animated property, shared by a track and its clones.
class UIAnimationTrackDataGeneric : public virtual ReferenceCounter
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::PropertyNameTable> PropertyName;

    explicit UIAnimationTrackDataGeneric(UIPropertyType::UIPropertyType type)
        : m_propertyType(type), m_leadInCurve(UIAnimationLerp::Linear)
    {
    }
    ~UIAnimationTrackDataGeneric() override {}

    virtual u32 GetKeyframeCount() const = 0;
    /// The earliest and latest keyframe times; 0xFFFFFFFF and 0 without keyframes.
    virtual void GetTimeRange(u32& first, u32& last) const = 0;
    /// A new data object owned by the caller, with the same name, type and keyframes.
    virtual UIAnimationTrackDataGeneric* Clone() const = 0;
    virtual AsciiString GetDebugStr() const = 0;

    PropertyName m_propertyName;
    UIPropertyType::UIPropertyType m_propertyType;
    /// The curve from the ghost frame to the first keyframe.
    i32 m_leadInCurve;
};

} // namespace Vantle
