#pragma once

#include "text/vectorimage/ColouringMode.h"
#include "text/vectorimage/Matrix2x3.h"

namespace Vantle
{
namespace VectorImageDOM
{

namespace Utility
{
    /// Storage tag: values only (the state accumulated while rendering).
    struct ValueOnly
    {
    };
    /// Storage tag: every value with a flag that says whether the element sets it.
    struct ValueAndFlag
    {
    };
} // namespace Utility

enum FillRule
{
    FILLRULE_NONZERO = 0,
    FILLRULE_EVENODD = 1,
};

template <class Storage>
struct DrawStateContainer;

/// The draw state accumulated while rendering.
template <>
struct DrawStateContainer<Utility::ValueOnly>
{
    float strokeWidth = 0;
    ColouringMode stroke;
    ColouringMode fill;
    float fillOpacity = 1;
    int fillRule = FILLRULE_NONZERO;
    Matrix2x3 transform;
};

/// An element's own draw state: each property with a flag saying whether the element sets it.
template <>
struct DrawStateContainer<Utility::ValueAndFlag>
{
    /// Merges this state into an accumulated one: a set transform is applied before the
    /// accumulated one (accumulated × own); every other set property replaces the accumulated
    /// value (a colouring is copied whole).
    void MergeInto(DrawStateContainer<Utility::ValueOnly>& accumulated) const;

    float strokeWidth = 0;
    bool strokeWidthSet = false;
    ColouringMode stroke;
    bool strokeSet = false;
    ColouringMode fill;
    bool fillSet = false;
    float fillOpacity = 1;
    bool fillOpacitySet = false;
    int fillRule = FILLRULE_NONZERO;
    bool fillRuleSet = false;
    Matrix2x3 transform;
    bool transformSet = false;
};

} // namespace VectorImageDOM
} // namespace Vantle
