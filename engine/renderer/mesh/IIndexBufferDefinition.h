#pragma once

namespace Vantle
{

/// How a vertex list forms primitives.
class IIndexBufferDefinition
{
public:
    /// Any other value draws nothing.
    enum PrimType : int
    {
        PRIMTYPE_LINES = 1,
        PRIMTYPE_LINESTRIP = 2,
        PRIMTYPE_TRIANGLES = 3,
        PRIMTYPE_TRIANGLESTRIP = 4,
        PRIMTYPE_TRIANGLEFAN = 5,
    };

    virtual ~IIndexBufferDefinition() = default;
};

} // namespace Vantle
