#pragma once

#include "core/base/SmartPtr.h"
#include "renderer/shaders/SharedName.h"

namespace Vantle
{

/// One entry of a vertex layout. Effects accept a list of them and do not consult it; the
/// standard element names exist from start-up.
class VertexElement
{
public:
    static const SmartPtr<SharedName> StdName_Position;
    static const SmartPtr<SharedName> StdName_Normal;
    static const SmartPtr<SharedName> StdName_Tangent;
    static const SmartPtr<SharedName> StdName_Binormal;
    static const SmartPtr<SharedName> StdName_TexCoord0;
    static const SmartPtr<SharedName> StdName_BoneIndices;
    static const SmartPtr<SharedName> StdName_BoneWeights;
    static const SmartPtr<SharedName> StdName_Ambient;
    static const SmartPtr<SharedName> StdName_Diffuse;

    SmartPtr<SharedName> m_name;
};

} // namespace Vantle
