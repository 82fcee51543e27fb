#pragma once

#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "core/text/AsciiString.h"

namespace Vantle
{
class RendererMaterial;
struct ModelFileCursor;

/// The chunk hash of a key text.
u32 ModelChunkKey(char const* key);

/// Reads the payload of a material chunk that static and skinned model files share into the
/// material. Level values are divided by levelScale, except self-illumination, divided by
/// selfIlluminationScale (the formats differ there). False for a key that is no material chunk.
bool ReadModelMaterialChunk(u32 key, ModelFileCursor* cursor, u8 const* limit, RendererMaterial& material,
                            float levelScale, float selfIlluminationScale);

/// Four rows of three floats; the fourth column is (0, 0, 0, 1).
_Matrix44<float> ReadModelMatrix(ModelFileCursor* cursor);

} // namespace Vantle
