/*
 * Writes a skinned model file: a header, the bones, then for each mesh the record shared with
 * static models, followed by its vertex weights if it has any. The bones come first because
 * writing them also fills the map from bone name to file index, which the weights are looked up
 * in. Everything gathers in a local writer and reaches the caller only on success. Error texts are
 * built up from inner to outer function, so the error string has to be empty when Write is called.
 */
#include "tools/modeltool/SkinModelWriter.h"

#include "tools/modeltool/BinModelWriter.h"
#include "tools/modeltool/ModelFileWriter.h"

#include <map>
#include <utility>

namespace
{
namespace SkinModelWriterLocal
{
typedef Vantle::ObjMeshReader::Mesh Mesh;
// One vertex's bones, each as file index and weight.
typedef std::vector<std::pair<u32, float>> Influences;

const float kVersion = 2.0f;
// The parent name that a top-level bone gives; it counts as bone 0 without being listed.
char const* const kSceneRoot = "-sceneroot-";
// Indices are 16-bit: a mesh holds whole triangles up to that many vertices.
const std::size_t kMaxVerticesPerMesh = 65535 / 3 * 3;
const int kAxisCount = 3;

bool ReadPosition(Json::Value const& bone, float (&position)[3], std::string& error)
{
    Json::Value const& value = bone["position"];
    position[0] = position[1] = position[2] = 0.0f;
    // A missing position is no error: the bone then sits at the zero set above.
    if (value.isNull())
    {
        return true;
    }
    if (!value.isArray() || value.size() != 3 || !value[0].isNumeric() || !value[1].isNumeric()
        || !value[2].isNumeric())
    {
        error = "\"position\" needs [x, y, z]";
        return false;
    }
    for (Json::ArrayIndex i = 0; i < 3; ++i)
    {
        position[i] = value[i].asFloat();
    }
    return true;
}

// Three basis rows and a translation row.
void WriteTranslation(Vantle::ModelFileWriter& writer, float x, float y, float z)
{
    float const rows[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z};
    for (float value : rows)
    {
        writer.WriteFloat(value);
    }
}

// The "BONES" chunk; fills the file index of every bone name (the root is 0).
bool WriteBones(Vantle::ModelFileWriter& writer, Json::Value const& bones, std::map<std::string, u32>& indices,
                std::string& error)
{
    // Without bones the chunk is left out and the map stays empty, without even the root, so a
    // mesh that names a bone is then refused.
    if (bones.isNull())
    {
        return true;
    }
    if (!bones.isArray())
    {
        error = "\"bones\" needs an array";
        return false;
    }
    indices[kSceneRoot] = 0;
    // Names are gathered in a pass of their own so that a bone can name a parent that comes later
    // in the array.
    for (Json::ArrayIndex i = 0; i < bones.size(); ++i)
    {
        Json::Value const& bone = bones[i];
        if (!bone.isObject() || !bone["name"].isString() || !bone["parent"].isString())
        {
            error = "bone " + std::to_string(i) + " needs a \"name\" and a \"parent\"";
            return false;
        }
        std::string const name = bone["name"].asString();
        // The root is already in the map, so this also refuses a bone that takes its name.
        if (indices.count(name) != 0)
        {
            error = "bone \"" + name + "\" is named twice";
            return false;
        }
        // One above the array position, because 0 is the root: the first bone listed is 1.
        indices[name] = u32(i + 1);
    }
    writer.WriteKey("BONES");
    writer.WriteFloat(float(bones.size()));
    for (Json::ArrayIndex i = 0; i < bones.size(); ++i)
    {
        Json::Value const& bone = bones[i];
        std::string const parent = bone["parent"].asString();
        float position[3];
        // An unknown parent ends the test before ReadPosition runs and leaves error empty, which
        // is how the message below tells the two failures apart.
        if (indices.count(parent) == 0 || !ReadPosition(bone, position, error))
        {
            error = "bone \"" + bone["name"].asString() + "\": "
                    + (error.empty() ? "its parent \"" + parent + "\" is no bone" : error);
            return false;
        }
        writer.WriteString(bone["name"].asString());
        writer.WriteString(parent);
        WriteTranslation(writer, position[0], position[1], position[2]);
        // The inverse of the matrix before it; with no rotation or scale, negating the translation
        // is enough. A position of (1, 2, 3) gives (-1, -2, -3).
        WriteTranslation(writer, -position[0], -position[1], -position[2]);
    }
    return true;
}

bool BoneIndex(std::map<std::string, u32> const& indices, Json::Value const& name, u32& index, std::string& error)
{
    std::map<std::string, u32>::const_iterator const found = indices.find(name.isString() ? name.asString() : "");
    if (found == indices.end())
    {
        error = "names no bone: " + (name.isString() ? name.asString() : std::string("(none)"));
        return false;
    }
    index = found->second;
    return true;
}

// Each vertex's influences from the mesh's "bone" or "blend"; empty when it has neither.
bool Skin(Mesh const& mesh, Json::Value const& entry, std::map<std::string, u32> const& indices,
          std::vector<Influences>& skin, std::string& error)
{
    skin.clear();
    // A mesh the description does not mention arrives here as null and simply goes unskinned.
    if (!entry.isObject())
    {
        return true;
    }
    // "bone" ties the whole mesh to one bone at full weight and wins if "blend" is given as well.
    if (!entry["bone"].isNull())
    {
        u32 bone = 0;
        if (!BoneIndex(indices, entry["bone"], bone, error))
        {
            return false;
        }
        skin.assign(mesh.vertices.size(), Influences{{bone, 1.0f}});
        return true;
    }
    Json::Value const& blend = entry["blend"];
    if (blend.isNull())
    {
        return true;
    }
    u32 from = 0;
    u32 to = 0;
    if (!blend.isObject() || !BoneIndex(indices, blend["from"], from, error) || !BoneIndex(indices, blend["to"], to, error))
    {
        error = "\"blend\" " + (error.empty() ? std::string("needs an object") : error);
        return false;
    }
    // The axis indexes the first three vertex values, the position, hence 0 to 2. Equal ends would
    // divide by zero below; a start above the end is fine and just reverses the direction.
    if (!blend["axis"].isInt() || blend["axis"].asInt() < 0 || blend["axis"].asInt() >= kAxisCount
        || !blend["start"].isNumeric() || !blend["end"].isNumeric() || blend["start"].asFloat() == blend["end"].asFloat())
    {
        error = "\"blend\" needs an \"axis\" 0 to 2 and different \"start\" and \"end\"";
        return false;
    }
    int const axis = blend["axis"].asInt();
    float const start = blend["start"].asFloat();
    float const end = blend["end"].asFloat();
    for (Vantle::ObjMeshReader::Vertex const& vertex : mesh.vertices)
    {
        // From start 10 to end 20, a vertex at 12.5 gets t = 0.25: 0.75 on "from" and 0.25 on
        // "to". Clamping gives vertices beyond either end wholly to one bone, so the weights stay
        // within 0 to 1 and add up to 1.
        float t = (vertex.values[axis] - start) / (end - start);
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        skin.push_back(Influences{{from, 1.0f - t}, {to, t}});
    }
    return true;
}

void WriteSkin(Vantle::ModelFileWriter& writer, std::vector<Influences> const& skin)
{
    writer.WriteKey("SKINMODIFIER");
    writer.WriteU32(u32(skin.size()));
    for (Influences const& influences : skin)
    {
        // The count goes in front of each vertex's pairs, so a vertex with two influences takes 4
        // + 2 * 8 = 20 bytes.
        writer.WriteU32(u32(influences.size()));
        for (std::pair<u32, float> const& influence : influences)
        {
            writer.WriteU32(influence.first);
            writer.WriteFloat(influence.second);
        }
    }
}
} // namespace SkinModelWriterLocal
} // namespace

namespace Vantle
{

bool SkinModelWriter::Write(std::vector<ObjMeshReader::Mesh> const& meshes, Json::Value const& description,
                            std::vector<u8>& bytes, std::string& error)
{
    using namespace SkinModelWriterLocal;
    // Either member may be absent, but a wrong type has to be stopped here: JsonCpp lets null and
    // objects be looked up by name, not other values.
    if (!description.isObject() || (!description["materials"].isNull() && !description["materials"].isObject())
        || (!description["meshes"].isNull() && !description["meshes"].isObject()))
    {
        error = "the description needs \"materials\" and \"meshes\" objects";
        return false;
    }
    ModelFileWriter writer;
    writer.WriteKey("QuillmarkMesh");
    writer.WriteKey("Version");
    writer.WriteFloat(kVersion);
    writer.WriteKey("MeshCount");
    // Promises one record per mesh, so the loop below must write exactly that many.
    writer.WriteFloat(float(meshes.size()));
    std::map<std::string, u32> indices;
    if (!WriteBones(writer, description["bones"], indices, error))
    {
        return false;
    }
    for (Mesh const& mesh : meshes)
    {
        // Skinned meshes are not split as static ones are; one with more than 65535 vertices, or
        // 21845 triangles, is refused.
        if (mesh.vertices.size() > kMaxVerticesPerMesh)
        {
            error = "mesh \"" + mesh.name + "\" has more vertices than a skinned mesh holds";
            return false;
        }
        std::vector<Influences> skin;
        if (!Skin(mesh, description["meshes"][mesh.name], indices, skin, error))
        {
            error = "mesh \"" + mesh.name + "\": " + error;
            return false;
        }
        // The record takes the vertices from 0 to the end in their own order, the order in which
        // Skin built the influences, so the two lists match by position.
        if (!BinModelWriter::WriteMeshRecord(writer, mesh.name, mesh, 0, mesh.vertices.size(), description, error))
        {
            return false;
        }
        if (!skin.empty())
        {
            WriteSkin(writer, skin);
        }
    }
    // Reached only when every mesh has been written; after a failure the caller's bytes are
    // unchanged.
    bytes = writer.Bytes();
    return true;
}

} // namespace Vantle
