#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// The types an effect property can have; the numbers index the value buffer's arrays.
struct EffectDataTypes
{
    enum Type : i32
    {
        INT = 0,
        FLOAT = 1,
        BYTE = 2,
        MATRIX = 3,
        VEC2 = 4,
        VEC3 = 5,
        VEC4 = 6,
        SAMPLER2D = 7,
        SAMPLER3D = 8,
        SAMPLERCUBE = 9,
    };

    static const unsigned int kTypeCount = 10;
};

} // namespace Vantle
