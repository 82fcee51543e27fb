/*
 * Decodes the material and matrix chunks that model files have in common. ReadModelMaterialChunk
 * picks a branch by the key's hash, reads that payload from the cursor and passes it to a setter
 * of the material; a VantleMat chunk is left whole to RendererMaterial::ParseMaterialData. Neither
 * reader reports a short file: the cursor returns zeros and raises its overrun flag, which the
 * caller has to test.
 */
#include "scene/ModelMaterialChunks.h"

#include "core/text/StringHash.h"
#include "scene/ModelFileCursor.h"
#include "scene/RendererMaterial.h"

#include <cstring>

namespace
{
namespace ModelMaterialChunksLocal
{
char const* const kNone = "none";
const int kMatrixRows = 4;
const int kMatrixColumns = 3;

// The hashes of the material keys, computed once.
struct MaterialKeys
{
    u32 diffusetex = Vantle::ModelChunkKey("diffusetex");
    u32 reflectlevel = Vantle::ModelChunkKey("reflectlevel");
    u32 ambientlevel = Vantle::ModelChunkKey("ambientlevel");
    u32 specular = Vantle::ModelChunkKey("specular");
    u32 speclevel = Vantle::ModelChunkKey("speclevel");
    u32 glosslevel = Vantle::ModelChunkKey("glosslevel");
    u32 selfilluminationlevel = Vantle::ModelChunkKey("selfilluminationlevel");
    u32 opacitylevel = Vantle::ModelChunkKey("opacitylevel");
    u32 diffuse = Vantle::ModelChunkKey("diffuse");
    u32 ambient = Vantle::ModelChunkKey("ambient");
    u32 alpha = Vantle::ModelChunkKey("alpha");
    u32 twosided = Vantle::ModelChunkKey("twosided");
    u32 vantleMat = Vantle::ModelChunkKey("VantleMat");
};

MaterialKeys const& Keys()
{
    static const MaterialKeys s_keys;
    return s_keys;
}
} // namespace ModelMaterialChunksLocal
} // namespace

namespace Vantle
{

u32 ModelChunkKey(char const* key)
{
    // The terminator is left out of the hash, to match ReadChunkHash, which hashes the stored key
    // bytes alone.
    return StringHash(key, int(std::strlen(key)));
}

bool ReadModelMaterialChunk(u32 key, ModelFileCursor* cursor, u8 const* limit, RendererMaterial& material,
                            float levelScale, float selfIlluminationScale)
{
    using namespace ModelMaterialChunksLocal;
    MaterialKeys const& keys = Keys();
    if (key == keys.diffusetex)
    {
        AsciiString const name = ReadString(cursor);
        // The text "none" stands for no texture and becomes an empty name.
        material.SetDiffuseTextureName(name.Equals(kNone, 4, ModelChunkKey(kNone)) ? AsciiString() : name);
    }
    else if (key == keys.reflectlevel)
    {
        // With a levelScale of 100, a stored 50 becomes 0.5.
        material.SetReflectLevel(ReadFloat(cursor) / levelScale);
    }
    else if (key == keys.ambientlevel)
    {
        material.SetAmbientScale(ReadFloat(cursor) / levelScale);
    }
    else if (key == keys.speclevel)
    {
        material.SetSpecularScale(ReadFloat(cursor) / levelScale);
    }
    else if (key == keys.glosslevel)
    {
        material.SetSpecularPower(ReadFloat(cursor) / levelScale);
    }
    else if (key == keys.opacitylevel)
    {
        material.SetAlpha(ReadFloat(cursor) / levelScale);
    }
    else if (key == keys.selfilluminationlevel)
    {
        material.SetSelfIllumination(ReadFloat(cursor) / selfIlluminationScale);
    }
    else if (key == keys.alpha)
    {
        // Can switch texture alpha on but not off: a value of 0 leaves the flag as it was, unlike
        // twosided, which stores either result.
        if (ReadFloat(cursor) > 0.0f)
        {
            material.SetUseTextureAlpha(true);
        }
    }
    else if (key == keys.twosided)
    {
        material.SetTwoSided(ReadFloat(cursor) > 0.0f);
    }
    else if (key == keys.specular)
    {
        material.SetSpecularColour(ReadColour3(cursor));
    }
    else if (key == keys.diffuse)
    {
        material.SetDiffuseColour(ReadColour3(cursor));
    }
    else if (key == keys.ambient)
    {
        material.SetAmbientColour(ReadColour3(cursor));
    }
    else if (key == keys.vantleMat)
    {
        // The block holds a run of entries of its own, so it needs the limit to stop when its end
        // marker is missing.
        RendererMaterial::ParseMaterialData(&material, *cursor, limit);
    }
    else
    {
        // Nothing was read, so the cursor still stands at the payload.
        return false;
    }
    return true;
}

_Matrix44<float> ReadModelMatrix(ModelFileCursor* cursor)
{
    using namespace ModelMaterialChunksLocal;
    _Matrix44<float> matrix = _Matrix44<float>::Identity;
    for (int row = 0; row < kMatrixRows; ++row)
    {
        for (int column = 0; column < kMatrixColumns; ++column)
        {
            // The matrix takes 48 bytes, stored row by row; the identity start supplies the column
            // this loop does not write.
            matrix.At(row, column) = ReadFloat(cursor);
        }
    }
    return matrix;
}

} // namespace Vantle
