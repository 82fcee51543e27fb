/*
 * Turns a JSON animation description into one run of keys, strings and numbers in a
 * ModelFileWriter. Write checks the outline and emits the header, then calls WriteBones,
 * WriteFrames and, if there are materials, WriteMaterials, which is also the order of the data in
 * the file. Checks and output are interleaved, so a failure can leave the writer half filled; the
 * caller's bytes are assigned only at the very end.
 */
#include "tools/modeltool/AnimDataWriter.h"

#include "tools/modeltool/ModelFileWriter.h"

namespace
{
namespace AnimDataWriterLocal
{
const float kVersion = 1.0f;

// Writes a vector member of a key, or its default when the key leaves it out.
bool WriteVector(Vantle::ModelFileWriter& writer, Json::Value const& key, char const* member,
                 std::vector<float> const& fallback, std::string& error)
{
    // On a const value JsonCpp's operator[] gives a null value for an absent member and adds
    // nothing, so absent and null members both get the default.
    Json::Value const& value = key[member];
    if (value.isNull())
    {
        for (float component : fallback)
        {
            writer.WriteFloat(component);
        }
        return true;
    }
    // The default also fixes the length: four numbers for a rotation, three for a scale or
    // position.
    if (!value.isArray() || value.size() != fallback.size())
    {
        error = std::string("\"") + member + "\" needs " + std::to_string(fallback.size()) + " numbers";
        return false;
    }
    for (Json::ArrayIndex i = 0; i < value.size(); ++i)
    {
        if (!value[i].isNumeric())
        {
            error = std::string("\"") + member + "\" needs " + std::to_string(fallback.size()) + " numbers";
            return false;
        }
        writer.WriteFloat(value[i].asFloat());
    }
    return true;
}

bool WriteBones(Vantle::ModelFileWriter& writer, Json::Value const& bones, std::string& error)
{
    writer.WriteKey("Bones");
    writer.WriteU32(bones.size());
    writer.WriteU32(0);
    for (Json::Value const& bone : bones)
    {
        // isObject has to come first, since a lookup by name needs an object or null. The parent
        // is stored by name, so it may lie outside the list, as "-sceneroot-" does.
        if (!bone.isObject() || !bone["name"].isString() || !bone["parent"].isString())
        {
            error = "a bone needs a \"name\" and a \"parent\"";
            return false;
        }
        writer.WriteString(bone["name"].asString());
        writer.WriteString(bone["parent"].asString());
    }
    return true;
}

bool WriteFrames(Vantle::ModelFileWriter& writer, Json::Value const& frames, Json::ArrayIndex boneCount,
                 std::string& error)
{
    writer.WriteKey("FrameCount");
    writer.WriteU32(frames.size());
    for (Json::ArrayIndex f = 0; f < frames.size(); ++f)
    {
        Json::Value const& frame = frames[f];
        if (!frame.isArray() || frame.size() != boneCount)
        {
            error = "frame " + std::to_string(f) + " needs one key per bone";
            return false;
        }
        for (Json::Value const& key : frame)
        {
            if (!key.isObject())
            {
                error = "frame " + std::to_string(f) + ": a key must be an object";
                return false;
            }
            // No bone name is written, so a key's place alone ties it to its bone. A key is ten
            // floats, so 2 frames of 3 bones give 60.
            if (!WriteVector(writer, key, "rotation", {0.0f, 0.0f, 0.0f, 1.0f}, error)
                || !WriteVector(writer, key, "scale", {1.0f, 1.0f, 1.0f}, error)
                || !WriteVector(writer, key, "position", {0.0f, 0.0f, 0.0f}, error))
            {
                error = "frame " + std::to_string(f) + ": " + error;
                return false;
            }
        }
    }
    return true;
}

bool WriteMaterials(Vantle::ModelFileWriter& writer, Json::Value const& materials, std::string& error)
{
    // Every material is checked to be one before its frames are counted.
    Json::ArrayIndex frameCount = 0;
    for (Json::ArrayIndex i = 0; i < materials.size(); ++i)
    {
        Json::Value const& material = materials[i];
        // The first material sets frameCount and the later ones must match it, because the count
        // is written once for all of them.
        if (!material.isObject() || !material["name"].isString() || !material["frames"].isArray()
            || (i > 0 && material["frames"].size() != frameCount))
        {
            error = "each material needs a \"name\" and as many \"frames\" as the others";
            return false;
        }
        frameCount = material["frames"].size();
    }
    writer.WriteKey("MaterialAnim");
    writer.WriteU32(materials.size());
    writer.WriteU32(frameCount);
    for (Json::Value const& material : materials)
    {
        // The name is repeated before each frame: two materials of three frames give six pairs of
        // name and data.
        for (Json::Value const& frame : material["frames"])
        {
            writer.WriteString(material["name"].asString());
            if (!writer.WriteMaterialData(frame, error))
            {
                error = "material \"" + material["name"].asString() + "\": " + error;
                return false;
            }
        }
    }
    return true;
}
} // namespace AnimDataWriterLocal
} // namespace

namespace Vantle
{

bool AnimDataWriter::Write(Json::Value const& description, std::vector<u8>& bytes, std::string& error)
{
    using namespace AnimDataWriterLocal;
    // Stands in for sections left out, and has to outlive the three references that may bind to
    // it.
    Json::Value const empty(Json::arrayValue);
    Json::Value const& bones = description.isMember("bones") ? description["bones"] : empty;
    Json::Value const& frames = description.isMember("frames") ? description["frames"] : empty;
    Json::Value const& materials = description.isMember("materials") ? description["materials"] : empty;
    if (!bones.isArray() || !frames.isArray() || !materials.isArray())
    {
        error = "\"bones\", \"frames\" and \"materials\" must be arrays";
        return false;
    }
    // An empty frame would match a bone count of zero in WriteFrames, so the case is refused here.
    if (!frames.empty() && bones.empty())
    {
        error = "frames need bones";
        return false;
    }
    ModelFileWriter writer;
    writer.WriteKey("QuillmarkAnimData");
    writer.WriteKey("Version");
    writer.WriteFloat(kVersion);
    writer.WriteKey("Compressed");
    writer.WriteFloat(0.0f);
    if (!WriteBones(writer, bones, error) || !WriteFrames(writer, frames, bones.size(), error))
    {
        return false;
    }
    if (!materials.empty() && !WriteMaterials(writer, materials, error))
    {
        return false;
    }
    bytes = writer.Bytes();
    return true;
}

} // namespace Vantle
