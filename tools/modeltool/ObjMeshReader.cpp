/*
 * Turns OBJ text into meshes of loose triangles, one line at a time. Positions, uvs and normals
 * pile up in lists that faces refer to by index, so a face can use only what stands above it.
 * Group and material statements merely set the parser's state; the mesh itself is made by the
 * first face that follows, which is why groups without faces leave no mesh. The first bad line
 * stops the reading, and the meshes gathered up to then stay in the output list.
 */
#include "tools/modeltool/ObjMeshReader.h"

#include "core/math/Vector3.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace
{
namespace ObjMeshReaderLocal
{
typedef Vantle::ObjMeshReader::Mesh Mesh;
typedef Vantle::ObjMeshReader::Vertex Vertex;

char const* const kDefaultMeshName = "default";
/// Model files keep vertex colours from 0 to 255; OBJ colours run from 0 to 1.
const float kFullColour = 255.0f;

// The indices as the file gives them, from 1 or negative; 0 stands for a part that was left out.
struct Corner
{
    long position = 0;
    long uv = 0;
    long normal = 0;
};

bool ParseFloat(std::string const& text, float& value)
{
    if (text.empty())
    {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtof(text.c_str(), &end);
    // The whole word has to be a number: "1.5x" stops at the x and fails. The errno test refuses
    // values out of range, and isfinite refuses "inf" and "nan", which strtof would accept.
    return *end == 0 && errno == 0 && std::isfinite(value);
}

// Saturates: an index too large for a long names no element anyway.
bool ParseIndex(std::string const& text, long& value)
{
    // An empty part, as between the slashes of "7//3", is allowed and reads as 0. A written 0 is
    // refused at the end, because OBJ indices start at 1 and 0 would pass for "not given".
    if (text.empty())
    {
        value = 0;
        return true;
    }
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return *end == 0 && value != 0;
}

bool ParseCorner(std::string const& text, Corner& corner)
{
    std::size_t const first = text.find('/');
    std::size_t const second = first == std::string::npos ? std::string::npos : text.find('/', first + 1);
    std::string const position = text.substr(0, first);
    // For "7/2" there is no second slash, so second is npos and the length comes out huge; substr
    // then stops at the end of the text, giving "2". "7//3" gives an empty uv and the normal "3".
    // A third slash lands in the normal's text and fails to parse.
    std::string const uv = first == std::string::npos ? std::string() : text.substr(first + 1, second - first - 1);
    std::string const normal = second == std::string::npos ? std::string() : text.substr(second + 1);
    return !position.empty() && ParseIndex(position, corner.position) && ParseIndex(uv, corner.uv)
           && ParseIndex(normal, corner.normal);
}

// A 1-based index, or a negative one counting back from the end, into count elements; -1 for
// none given, -2 for one out of range.
long Resolve(long index, std::size_t count)
{
    if (index == 0)
    {
        return -1;
    }
    // With 8 elements, 1 gives 0, 8 gives 7, -1 gives 7 and -8 gives 0, while 9 and -9 fall
    // outside and give -2. The count is that of the elements read so far, so a negative index
    // depends on where the face stands.
    long const resolved = index > 0 ? index - 1 : long(count) + index;
    return resolved >= 0 && std::size_t(resolved) < count ? resolved : -2;
}

class Parser
{
public:
    explicit Parser(std::vector<Mesh>& meshes) : m_meshes(meshes) {}

    bool Line(std::string const& line, std::string& error)
    {
        // Splitting at whitespace also drops the carriage return of a Windows line ending. A blank
        // line leaves the statement empty and is skipped like an unknown one.
        std::istringstream words(line);
        std::string statement;
        words >> statement;
        std::vector<std::string> arguments;
        for (std::string word; words >> word;)
        {
            arguments.push_back(word);
        }
        if (statement == "v")
        {
            return Floats(arguments, 3, 6, m_positions, error);
        }
        if (statement == "vt")
        {
            return Floats(arguments, 2, 3, m_uvs, error);
        }
        if (statement == "vn")
        {
            return Floats(arguments, 3, 3, m_normals, error);
        }
        if (statement == "o" || statement == "g")
        {
            m_group = arguments.empty() ? std::string(kDefaultMeshName) : arguments[0];
            // Only ends the current mesh. The material stays in force, so a group without a
            // "usemtl" of its own takes the last one named.
            m_current = nullptr;
            return true;
        }
        if (statement == "usemtl")
        {
            m_material = arguments.empty() ? std::string() : arguments[0];
            // Naming the same material again changes nothing; a different one closes the mesh,
            // since a mesh has a single material.
            if (m_current != nullptr && m_current->material != m_material)
            {
                m_current = nullptr;
            }
            return true;
        }
        if (statement == "f")
        {
            return Face(arguments, error);
        }
        return true;
    }

private:
    bool Floats(std::vector<std::string> const& arguments, std::size_t least, std::size_t most,
                std::vector<std::vector<float>>& target, std::string& error)
    {
        // The least count is what MakeVertex relies on when it indexes a row without checking:
        // three for positions and normals, two for uvs.
        if (arguments.size() < least || arguments.size() > most)
        {
            error = "wrong number of values";
            return false;
        }
        std::vector<float> values(arguments.size());
        for (std::size_t i = 0; i < arguments.size(); ++i)
        {
            if (!ParseFloat(arguments[i], values[i]))
            {
                error = "\"" + arguments[i] + "\" is not a number";
                return false;
            }
        }
        target.push_back(values);
        return true;
    }

    bool Face(std::vector<std::string> const& arguments, std::string& error)
    {
        if (arguments.size() < 3)
        {
            error = "a face needs three corners";
            return false;
        }
        std::vector<Vertex> corners;
        for (std::string const& argument : arguments)
        {
            Corner corner;
            Vertex vertex;
            if (!ParseCorner(argument, corner) || !MakeVertex(corner, vertex))
            {
                error = "\"" + argument + "\" names no vertex";
                return false;
            }
            corners.push_back(vertex);
        }
        // Asked for only once every corner is good and there are at least three, so a mesh that
        // gets started always receives a triangle.
        Mesh& mesh = CurrentMesh();
        // Fans out from the first corner, n corners giving n - 2 triangles: a quad 0 1 2 3 becomes
        // 0 1 2 and 0 2 3. That covers the polygon properly if it is convex.
        for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        {
            // Works on copies, so a corner shared by two triangles of the fan gets each triangle's
            // own normal where the file gave none.
            Vertex triangle[3] = {corners[0], corners[i], corners[i + 1]};
            FillMissingNormals(triangle);
            mesh.vertices.insert(mesh.vertices.end(), triangle, triangle + 3);
        }
        return true;
    }

    bool MakeVertex(Corner const& corner, Vertex& vertex)
    {
        long const position = Resolve(corner.position, m_positions.size());
        long const uv = Resolve(corner.uv, m_uvs.size());
        long const normal = Resolve(corner.normal, m_normals.size());
        // The position is required, so both negative results fail; uv and normal may be absent
        // (-1) but not out of range (-2).
        if (position < 0 || uv == -2 || normal == -2)
        {
            return false;
        }
        std::vector<float> const& p = m_positions[std::size_t(position)];
        // Normals still zero are made from the face; colour is white unless the vertex has one.
        float values[12] = {p[0], p[1], p[2], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kFullColour, kFullColour, kFullColour,
                            kFullColour};
        // Colour needs all three extra values; with four or five the vertex stays white. A
        // component of 0.5 is stored as 127.5, and alpha stays at 255 either way.
        if (p.size() == 6)
        {
            values[8] = p[3] * kFullColour;
            values[9] = p[4] * kFullColour;
            values[10] = p[5] * kFullColour;
        }
        if (uv >= 0)
        {
            values[6] = m_uvs[std::size_t(uv)][0];
            values[7] = m_uvs[std::size_t(uv)][1];
        }
        if (normal >= 0)
        {
            values[3] = m_normals[std::size_t(normal)][0];
            values[4] = m_normals[std::size_t(normal)][1];
            values[5] = m_normals[std::size_t(normal)][2];
        }
        std::copy(values, values + 12, vertex.values);
        return true;
    }

    static void FillMissingNormals(Vertex (&triangle)[3])
    {
        _Vector3<float> const a(triangle[0].values[0], triangle[0].values[1], triangle[0].values[2]);
        _Vector3<float> const b(triangle[1].values[0], triangle[1].values[1], triangle[1].values[2]);
        _Vector3<float> const c(triangle[2].values[0], triangle[2].values[1], triangle[2].values[2]);
        // Made from two edges that leave the first corner, so the order of the corners decides
        // which side the normal points to.
        _Vector3<float> normal = (b - a).Cross(c - a);
        normal.Normalise();
        for (Vertex& vertex : triangle)
        {
            // Tested per vertex, so a face may mix given and missing normals. A normal written as
            // 0 0 0 counts as missing.
            if (vertex.values[3] == 0.0f && vertex.values[4] == 0.0f && vertex.values[5] == 0.0f)
            {
                vertex.values[3] = normal.x;
                vertex.values[4] = normal.y;
                vertex.values[5] = normal.z;
            }
        }
    }

    Mesh& CurrentMesh()
    {
        if (m_current == nullptr)
        {
            Mesh mesh;
            mesh.name = m_group.empty() ? std::string(kDefaultMeshName) : m_group;
            // A group whose material changes gets one mesh per material.
            for (Mesh const& other : m_meshes)
            {
                // In group "Wall", faces with "brick" go to mesh "Wall", and after a change to
                // "glass" to "Wall.glass". The search has to stop at the first match, because the
                // name it compares with has just changed.
                if (other.name == mesh.name)
                {
                    mesh.name += "." + m_material;
                    break;
                }
            }
            mesh.material = m_material;
            m_meshes.push_back(mesh);
            m_current = &m_meshes.back();
        }
        return *m_current;
    }

    std::vector<Mesh>& m_meshes;
    std::vector<std::vector<float>> m_positions;
    std::vector<std::vector<float>> m_uvs;
    std::vector<std::vector<float>> m_normals;
    std::string m_group;
    std::string m_material;
    /// The mesh faces go to; null until the next face starts one. Points into m_meshes, which
    /// grows only when it is null.
    Mesh* m_current = nullptr;
};
} // namespace ObjMeshReaderLocal
} // namespace

namespace Vantle
{

bool ObjMeshReader::Read(std::string const& text, std::vector<Mesh>& meshes, std::string& error)
{
    meshes.clear();
    ObjMeshReaderLocal::Parser parser(meshes);
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        std::size_t const comment = line.find('#');
        // A comment may follow a statement on its line, so the line is cut at the mark rather than
        // skipped.
        if (comment != std::string::npos)
        {
            line.erase(comment);
        }
        std::string lineError;
        if (!parser.Line(line, lineError))
        {
            error = "line " + std::to_string(number) + ": " + lineError;
            return false;
        }
    }
    return true;
}

} // namespace Vantle
