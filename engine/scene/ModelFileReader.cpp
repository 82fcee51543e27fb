/*
 * Walks a model file chunk by chunk and sorts each one by the hash of its key. Read runs the
 * shared loop over ReadChunk, which handles or skips the header chunks itself and passes other
 * keys to the derived reader's ReadFormatChunk. The derived reader can hand keys back to
 * ReadMeshChunk for the matrix and material, and ReadVertexCount opens a vertex chunk for it. The
 * chunks share one cursor, so a branch must consume exactly its payload or the next key is read
 * from the wrong place.
 */
#include "scene/ModelFileReader.h"

#include "scene/ModelMaterialChunks.h"

namespace
{
namespace ModelFileReaderLocal
{
using Vantle::ModelChunkKey;

// Level values are stored in percent.
const float kPercent = 100.0f;
// "faces" records: three corners and a smoothing group, skipped.
const u64 kFaceRecordBytes = 4 * 4;
const u64 kVertexBytes = 12 * 4;
// "MeshCount" holds a count nobody needs: meshes are counted as they come.
const u64 kMeshCountBytes = 4;

// The hashes of the chunk keys both formats share, computed once.
struct KeyHashes
{
    u32 quillmarkMesh = ModelChunkKey("QuillmarkMesh");
    u32 version = ModelChunkKey("Version");
    u32 meshCount = ModelChunkKey("MeshCount");
    u32 name = ModelChunkKey("Name");
    u32 parent = ModelChunkKey("Parent");
    u32 matcount = ModelChunkKey("Matcount");
    u32 matname = ModelChunkKey("matname");
    u32 faces = ModelChunkKey("faces");
    u32 matrix0 = ModelChunkKey("matrix0");
};

KeyHashes const& Keys()
{
    static const KeyHashes s_keys;
    return s_keys;
}
} // namespace ModelFileReaderLocal
} // namespace

namespace Vantle
{

ModelFileReader::ModelFileReader(u8 const* data, u32 size, Format const& format)
    : m_cursor(data, size), m_limit(ModelFileParseLimit(data, size)), m_format(format)
{
}

ModelFileReader::~ModelFileReader() = default;

bool ModelFileReader::Read()
{
    return ReadModelFileChunks(m_cursor, m_limit, [this](u32 key) { return ReadChunk(key); });
}

bool ModelFileReader::ReadChunk(u32 key)
{
    ModelFileReaderLocal::KeyHashes const& keys = ModelFileReaderLocal::Keys();
    if (key == keys.quillmarkMesh)
    {
        // A bare marker: no payload follows the key.
        return true;
    }
    if (key == keys.version)
    {
        return ReadFloat(&m_cursor) == m_format.version;
    }
    if (key == keys.meshCount)
    {
        m_cursor.Skip(ModelFileReaderLocal::kMeshCountBytes);
        return true;
    }
    if (key == keys.name)
    {
        StartMesh(ReadString(&m_cursor));
        // Lets the new mesh take one vertex chunk of its own.
        m_meshHasVertices = false;
        return true;
    }
    if (key == keys.parent || key == keys.matname)
    {
        ReadString(&m_cursor);
        return true;
    }
    if (key == keys.matcount)
    {
        ReadFloat(&m_cursor);
        return true;
    }
    if (key == keys.faces)
    {
        return SkipFaces();
    }
    // Key 0, the result of an unreadable key, also ends up here and has to be refused by the
    // derived reader.
    return ReadFormatChunk(key);
}

bool ModelFileReader::SkipFaces()
{
    using ModelFileReaderLocal::kFaceRecordBytes;
    u32 count = 0;
    // The rounding is added before truncation: with 0.5, a stored 2.7 becomes 3.2 and counts as 3
    // faces, so 48 bytes are skipped.
    if (!ModelFileFloatToCount(ReadFloat(&m_cursor) + m_format.faceCountRounding, count)
        || !m_cursor.Holds(count, kFaceRecordBytes))
    {
        return false;
    }
    m_cursor.Skip(u64(count) * kFaceRecordBytes);
    return true;
}

bool ModelFileReader::ReadVertexCount(u32 maxVertices, u32& count)
{
    // Both floats are consumed before the checks, so on success the cursor stands on the first
    // vertex.
    bool const counted = ModelFileFloatToCount(ReadFloat(&m_cursor), count);
    ReadFloat(&m_cursor);
    if (!counted || m_meshHasVertices || count > maxVertices
        || !m_cursor.Holds(count, ModelFileReaderLocal::kVertexBytes))
    {
        return false;
    }
    m_meshHasVertices = true;
    return true;
}

bool ModelFileReader::ReadMeshChunk(u32 key, RendererMaterial& material, _Matrix44<float>& sceneMatrix)
{
    if (key == ModelFileReaderLocal::Keys().matrix0)
    {
        sceneMatrix = ReadModelMatrix(&m_cursor);
        return true;
    }
    return ReadModelMaterialChunk(key, &m_cursor, m_limit, material, ModelFileReaderLocal::kPercent,
                                  m_format.selfIlluminationScale);
}

} // namespace Vantle
