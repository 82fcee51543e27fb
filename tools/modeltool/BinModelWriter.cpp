/*
 * Writes meshes and their JSON materials as one binary model. Write checks the outline of the
 * description, works out how many records the meshes need, emits the header and calls WriteMesh
 * for each part; WriteMeshRecord offers the same record to callers with a writer of their own.
 * WriteMesh looks up the material and matrix descriptions and hands them to WriteMaterial and
 * WriteMatrix. They all append to one ModelFileWriter, so the order of calls is the order of the
 * file.
 */
#include "tools/modeltool/BinModelWriter.h"

#include "tools/modeltool/ModelFileWriter.h"

#include <algorithm>

namespace
{
namespace BinModelWriterLocal
{
typedef Vantle::ObjMeshReader::Mesh Mesh;

const float kVersion = 1.0f;
const float kFullColour = 255.0f;
const float kDefaultGlossLevel = 2200.0f;
const float kFullPercent = 100.0f;
const Json::ArrayIndex kMatrixValues = 12;
const int kValuesPerVertex = 12;
char const* const kNoTexture = "none";

// The caller's default stays in colour when the key is absent, and also on failure, since all
// three components are checked before the first is stored.
bool ReadColour(Json::Value const& material, char const* key, float (&colour)[3], std::string& error)
{
    Json::Value const& value = material[key];
    if (value.isNull())
    {
        return true;
    }
    if (!value.isArray() || value.size() != 3 || !value[0].isNumeric() || !value[1].isNumeric()
        || !value[2].isNumeric())
    {
        error = std::string("\"") + key + "\" needs [red, green, blue]";
        return false;
    }
    for (Json::ArrayIndex i = 0; i < 3; ++i)
    {
        colour[i] = value[i].asFloat();
    }
    return true;
}

// Keeps the caller's default when the key is absent. Booleans count as 1 or 0, so a description
// may say "twoSided": true.
bool ReadNumber(Json::Value const& material, char const* key, float& number, std::string& error)
{
    Json::Value const& value = material[key];
    if (value.isNull())
    {
        return true;
    }
    if (!value.isNumeric() && !value.isBool())
    {
        error = std::string("\"") + key + "\" needs a number";
        return false;
    }
    number = value.isBool() ? (value.asBool() ? 1.0f : 0.0f) : value.asFloat();
    return true;
}

// A null material, as for a name the description lacks, is allowed: each lookup in it gives null
// and the defaults stay. Everything except the data block is checked before the first key is
// written.
bool WriteMaterial(Vantle::ModelFileWriter& writer, std::string const& name, Json::Value const& material,
                   std::string& error)
{
    if (!material.isNull() && !material.isObject())
    {
        error = "material \"" + name + "\" must be an object";
        return false;
    }
    Json::Value const& texture = material["diffuseTexture"];
    if (!texture.isNull() && !texture.isString())
    {
        error = "material \"" + name + "\": \"diffuseTexture\" needs a string";
        return false;
    }
    float diffuse[3] = {kFullColour, kFullColour, kFullColour};
    float ambient[3] = {kFullColour, kFullColour, kFullColour};
    float specular[3] = {kFullColour, kFullColour, kFullColour};
    float ambientLevel = kFullPercent;
    float specularLevel = 0.0f;
    float glossLevel = kDefaultGlossLevel;
    float opacity = kFullPercent;
    float selfIllumination = 0.0f;
    float reflectLevel = 0.0f;
    float textureAlpha = 0.0f;
    float twoSided = 0.0f;
    if (!ReadColour(material, "diffuse", diffuse, error) || !ReadColour(material, "ambient", ambient, error)
        || !ReadColour(material, "specular", specular, error) || !ReadNumber(material, "ambientLevel", ambientLevel, error)
        || !ReadNumber(material, "specularLevel", specularLevel, error) || !ReadNumber(material, "glossLevel", glossLevel, error)
        || !ReadNumber(material, "opacity", opacity, error) || !ReadNumber(material, "selfIllumination", selfIllumination, error)
        || !ReadNumber(material, "reflectLevel", reflectLevel, error) || !ReadNumber(material, "textureAlpha", textureAlpha, error)
        || !ReadNumber(material, "twoSided", twoSided, error))
    {
        error = "material \"" + name + "\": " + error;
        return false;
    }
    writer.WriteKey("Matcount");
    writer.WriteFloat(1.0f);
    writer.WriteKey("matname");
    writer.WriteString(name);
    writer.WriteKey("diffusetex");
    writer.WriteString(texture.isString() ? texture.asString() : std::string(kNoTexture));
    writer.WriteKey("reflectlevel");
    writer.WriteFloat(reflectLevel);
    writer.WriteKey("ambientlevel");
    writer.WriteFloat(ambientLevel);
    writer.WriteKey("speclevel");
    writer.WriteFloat(specularLevel);
    writer.WriteKey("glosslevel");
    writer.WriteFloat(glossLevel);
    writer.WriteKey("opacitylevel");
    writer.WriteFloat(opacity);
    writer.WriteKey("selfilluminationlevel");
    writer.WriteFloat(selfIllumination);
    writer.WriteKey("alpha");
    writer.WriteFloat(textureAlpha);
    writer.WriteKey("twosided");
    writer.WriteFloat(twoSided);
    writer.WriteKey("specular");
    writer.WriteColour(specular[0], specular[1], specular[2]);
    writer.WriteKey("diffuse");
    writer.WriteColour(diffuse[0], diffuse[1], diffuse[2]);
    writer.WriteKey("ambient");
    writer.WriteColour(ambient[0], ambient[1], ambient[2]);
    // The material's name reaches the engine through its data block; "matname" is not read.
    Json::Value data = material["data"].isNull() ? Json::Value(Json::objectValue) : material["data"];
    // data is a copy, so the added name does not reach the description. An "s_Matname" already in
    // the data wins over the material's name, and an unnamed material gets none.
    if (data.isObject() && !name.empty() && !data.isMember("s_Matname"))
    {
        data["s_Matname"] = name;
    }
    // With neither a name nor data, the "VantleMat" key is left out altogether. Data that is not
    // an object gets past both tests and is left to WriteMaterialData.
    if (data.isObject() && data.empty())
    {
        return true;
    }
    writer.WriteKey("VantleMat");
    if (!writer.WriteMaterialData(data, error))
    {
        error = "material \"" + name + "\": " + error;
        return false;
    }
    return true;
}

bool WriteMatrix(Vantle::ModelFileWriter& writer, std::string const& name, Json::Value const& mesh, std::string& error)
{
    if (!mesh.isNull() && !mesh.isObject())
    {
        error = "mesh \"" + name + "\" must be an object";
        return false;
    }
    Json::Value const& matrix = mesh["matrix"];
    // A mesh without a matrix gets no "matrix0" key at all.
    if (matrix.isNull())
    {
        return true;
    }
    if (!matrix.isArray() || matrix.size() != kMatrixValues)
    {
        error = "mesh \"" + name + "\": \"matrix\" needs 12 numbers";
        return false;
    }
    // All twelve values are checked before the key goes out, so a bad matrix adds nothing to the
    // writer.
    for (Json::ArrayIndex i = 0; i < kMatrixValues; ++i)
    {
        if (!matrix[i].isNumeric())
        {
            error = "mesh \"" + name + "\": \"matrix\" needs 12 numbers";
            return false;
        }
    }
    writer.WriteKey("matrix0");
    for (Json::ArrayIndex i = 0; i < kMatrixValues; ++i)
    {
        writer.WriteFloat(matrix[i].asFloat());
    }
    return true;
}

// One mesh record: name, material, the skipped face records, vertices and scene matrix.
bool WriteMesh(Vantle::ModelFileWriter& writer, std::string const& name, Mesh const& mesh, std::size_t first,
               std::size_t count, Json::Value const& description, std::string& error)
{
    writer.WriteKey("Name");
    writer.WriteString(name);
    writer.WriteKey("Parent");
    writer.WriteString("");
    // The double lookup also works when "materials" is absent, because a lookup in a null value
    // gives null again.
    if (!WriteMaterial(writer, mesh.material, description["materials"][mesh.material], error))
    {
        return false;
    }
    std::size_t const triangles = count / 3;
    writer.WriteKey("faces");
    writer.WriteFloat(float(triangles));
    for (std::size_t t = 0; t < triangles; ++t)
    {
        // Vertices are not shared between triangles, so the third one is written as 6, 7, 8 and 0.
        // Indices restart at zero in each part, because only that part's vertices follow.
        writer.WriteFloat(float(3 * t));
        writer.WriteFloat(float(3 * t + 1));
        writer.WriteFloat(float(3 * t + 2));
        writer.WriteFloat(0.0f);
    }
    writer.WriteKey("verts");
    writer.WriteFloat(float(count));
    writer.WriteFloat(0.0f);
    // The caller must keep first + count within mesh.vertices.
    for (std::size_t i = first; i < first + count; ++i)
    {
        for (int value = 0; value < kValuesPerVertex; ++value)
        {
            writer.WriteFloat(mesh.vertices[i].values[value]);
        }
    }
    // Looked up by mesh.name and not by name, so that a later part such as "Body.1" takes the
    // matrix given for "Body".
    return WriteMatrix(writer, mesh.name, description["meshes"][mesh.name], error);
}
} // namespace BinModelWriterLocal
} // namespace

namespace Vantle
{

// Does not repeat the outline check made by Write, so the caller has to pass an object whose
// "materials" and "meshes" are objects or absent. On failure the writer may already hold the start
// of the record.
bool BinModelWriter::WriteMeshRecord(ModelFileWriter& writer, std::string const& name, ObjMeshReader::Mesh const& mesh,
                                     std::size_t first, std::size_t count, Json::Value const& description,
                                     std::string& error)
{
    return BinModelWriterLocal::WriteMesh(writer, name, mesh, first, count, description, error);
}

bool BinModelWriter::Write(std::vector<ObjMeshReader::Mesh> const& meshes, Json::Value const& description,
                           std::vector<u8>& bytes, std::string& error)
{
    using namespace BinModelWriterLocal;
    if (!description.isObject() || (!description["materials"].isNull() && !description["materials"].isObject())
        || (!description["meshes"].isNull() && !description["meshes"].isObject()))
    {
        error = "the description needs \"materials\" and \"meshes\" objects";
        return false;
    }
    std::size_t parts = 0;
    for (Mesh const& mesh : meshes)
    {
        // Rounds up: were the limit 300, 750 vertices would give (750 + 299) / 300 = 3 parts. The
        // header needs this count before the records, so it must agree with the loop below. A mesh
        // without vertices counts as zero and gets no record.
        parts += (mesh.vertices.size() + kMaxVerticesPerMesh - 1) / kMaxVerticesPerMesh;
    }
    ModelFileWriter writer;
    writer.WriteKey("QuillmarkMesh");
    writer.WriteKey("Version");
    writer.WriteFloat(kVersion);
    writer.WriteKey("MeshCount");
    writer.WriteFloat(float(parts));
    for (Mesh const& mesh : meshes)
    {
        // Triangles stay whole across the cut only if kMaxVerticesPerMesh is a multiple of three.
        for (std::size_t first = 0, part = 0; first < mesh.vertices.size(); first += kMaxVerticesPerMesh, ++part)
        {
            std::size_t const count = std::min<std::size_t>(kMaxVerticesPerMesh, mesh.vertices.size() - first);
            // The first part keeps the plain name, so "Body" in three parts gives "Body", "Body.1"
            // and "Body.2".
            std::string const name = part == 0 ? mesh.name : mesh.name + "." + std::to_string(part);
            if (!WriteMesh(writer, name, mesh, first, count, description, error))
            {
                return false;
            }
        }
    }
    bytes = writer.Bytes();
    return true;
}

} // namespace Vantle
