/*
 * Turns the bytes of an effect file into an EffectFileData and rejects the whole file at the first
 * bad value. ReadEffectFile takes one ByteCursor through the header, the images and then the
 * emitters; the order of the reads is the file layout, so they can't be swapped. Running out of
 * bytes sets a lasting flag in the cursor, a bad value fills the error string, and ReadEffectFile
 * brings both together at the end. Images come first because particle types are checked against
 * their number, while the folder tree grows as emitters name their folders.
 */
#include "platform/linux/particles/ParticleEffectReader.h"

#include <cmath>
#include <cstring>

namespace ParticleKit
{

namespace
{

// Sizes and speeds beyond this are taken for corrupt data rather than an effect.
const float kMaxMagnitude = 1.0e7f;

// Reads values front to back, low byte first. Once a read does not fit, it and all later non-empty
// reads fail without moving and numbers come back as zero, so a caller can read a whole record and
// test Failed once before using it.
class ByteCursor
{
public:
    ByteCursor(uint8_t const* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    bool Failed() const { return m_failed; }
    bool AtEnd() const { return m_offset == m_size; }
    size_t Remaining() const { return m_size - m_offset; }

    bool Take(void* out, size_t count)
    {
        // Comparing with the bytes left, instead of adding count to the offset, can't overflow for
        // a huge count. The offset never passes m_size, so Remaining doesn't wrap either.
        if (m_failed || count > Remaining())
        {
            m_failed = true;
            return false;
        }
        // Nothing to copy: an empty destination or source may be a null pointer, which memcpy must not see.
        if (count == 0)
            return true;
        std::memcpy(out, m_bytes + m_offset, count);
        m_offset += count;
        return true;
    }

    uint8_t U8()
    {
        uint8_t value = 0;
        Take(&value, 1);
        return value;
    }

    uint16_t U16()
    {
        uint8_t b[2] = {};
        Take(b, 2);
        // The bytes 0x34, 0x12 give 0x1234.
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }

    uint32_t U32()
    {
        uint8_t b[4] = {};
        Take(b, 4);
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }

    float F32()
    {
        uint32_t const bits = U32();
        float value = 0.0f;
        // Copies the bit pattern as it is, so NaN and infinity can come out here; the range checks
        // of the callers reject them.
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    // One length byte, then that many characters. On a short file the text is all zero characters,
    // so callers test Failed before they use it.
    std::string String()
    {
        uint8_t const length = U8();
        std::string text(length, '\0');
        if (length > 0)
        {
            Take(text.data(), length);
        }
        return text;
    }

private:
    uint8_t const* m_bytes;
    size_t m_size;
    size_t m_offset = 0;
    bool m_failed = false;
};

bool IsFiniteIn(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// Accepts a name that can stand as one element of a folder path. The cast to unsigned keeps bytes
// from 0x80 up, as in UTF-8 text, from counting as negative and being refused as control
// characters.
bool IsPlainName(std::string const& name)
{
    if (name.empty())
    {
        return false;
    }
    for (char c : name)
    {
        if (c == '\0' || c == '/' || static_cast<unsigned char>(c) < 0x20)
        {
            return false;
        }
    }
    return name != "." && name != "..";
}

Vector3f ReadVector(ByteCursor& cursor)
{
    Vector3f v;
    v.x = cursor.F32();
    v.y = cursor.F32();
    v.z = cursor.F32();
    return v;
}

bool IsFiniteVector(Vector3f const& v)
{
    return IsFiniteIn(v.x, -kMaxMagnitude, kMaxMagnitude) && IsFiniteIn(v.y, -kMaxMagnitude, kMaxMagnitude) &&
           IsFiniteIn(v.z, -kMaxMagnitude, kMaxMagnitude);
}

Colour4 ReadColour(ByteCursor& cursor)
{
    Colour4 c;
    c.r = cursor.U8();
    c.g = cursor.U8();
    c.b = cursor.U8();
    c.a = cursor.U8();
    return c;
}

bool ReadImage(ByteCursor& cursor, EffectImage& image, std::string& error)
{
    image.name = cursor.String();
    image.width = cursor.U16();
    image.height = cursor.U16();
    uint32_t const bytes = cursor.U32();
    // Leaves the error empty; ReadEffectFile supplies the message from the cursor's flag.
    if (cursor.Failed())
    {
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide)
    {
        error = "image \"" + image.name + "\" has a size of 0 or above the limit";
        return false;
    }
    // Tested before the resize, so a false count can't allocate more than the file still holds.
    if (bytes == 0 || bytes > kMaxImageBytes || bytes > cursor.Remaining())
    {
        error = "image \"" + image.name + "\" has a byte count beyond the file";
        return false;
    }
    image.png.resize(bytes);
    return cursor.Take(image.png.data(), bytes);
}

bool ReadType(ByteCursor& cursor, uint32_t imageCount, ParticleTypeData& type, std::string& error)
{
    type.name = cursor.String();
    type.image = cursor.U32();
    type.additive = cursor.U8() != 0;
    type.rate = cursor.F32();
    type.burst = cursor.U32();
    type.maxParticles = cursor.U32();
    type.lifeMin = cursor.F32();
    type.lifeMax = cursor.F32();
    type.speedMin = cursor.F32();
    type.speedMax = cursor.F32();
    type.direction = ReadVector(cursor);
    type.spread = cursor.F32();
    type.sizeStart = cursor.F32();
    type.sizeEnd = cursor.F32();
    type.colourStart = ReadColour(cursor);
    type.colourEnd = ReadColour(cursor);
    type.gravity = ReadVector(cursor);
    type.spinMin = cursor.F32();
    type.spinMax = cursor.F32();
    type.orientation = cursor.U8();
    if (cursor.Failed())
    {
        return false;
    }
    // Set up front for the failures below and cleared on success, because ReadEffectFile takes any
    // text in it as a failure.
    error = "particle type \"" + type.name + "\" ";
    if (type.image >= imageCount)
    {
        error += "names an image index beyond the images";
        return false;
    }
    if (type.maxParticles > kMaxParticlesPerType || type.burst > type.maxParticles)
    {
        error += "asks for more particles than the limit";
        return false;
    }
    // Each maximum uses its minimum as the lower bound, so lifeMin 2 with lifeMax 1 is refused.
    // The smallest lifetime stays above zero.
    bool const valid = IsFiniteIn(type.rate, 0.0f, 1.0e6f) && IsFiniteIn(type.lifeMin, 1.0e-3f, 1.0e4f) &&
                       IsFiniteIn(type.lifeMax, type.lifeMin, 1.0e4f) &&
                       IsFiniteIn(type.speedMin, -kMaxMagnitude, kMaxMagnitude) &&
                       IsFiniteIn(type.speedMax, type.speedMin, kMaxMagnitude) && IsFiniteVector(type.direction) &&
                       IsFiniteIn(type.spread, 0.0f, 180.0f) && IsFiniteIn(type.sizeStart, 0.0f, kMaxMagnitude) &&
                       IsFiniteIn(type.sizeEnd, 0.0f, kMaxMagnitude) && IsFiniteVector(type.gravity) &&
                       IsFiniteIn(type.spinMin, -1.0e5f, 1.0e5f) && IsFiniteIn(type.spinMax, type.spinMin, 1.0e5f) &&
                       type.orientation <= 1;
    if (!valid)
    {
        error += "has a value out of range";
        return false;
    }
    error.clear();
    return true;
}

bool ReadEmitter(ByteCursor& cursor, EffectFileData& data, EmitterData& emitter, std::string& error)
{
    std::string const folder = cursor.String();
    emitter.name = cursor.String();
    emitter.seed = cursor.U32();
    emitter.duration = cursor.F32();
    emitter.interpolation = cursor.U8() != 0;
    emitter.updateStep = cursor.F32();
    uint8_t const shape = cursor.U8();
    emitter.radius = cursor.F32();
    uint32_t const typeCount = cursor.U32();
    if (cursor.Failed())
    {
        return false;
    }
    if (!IsPlainName(emitter.name))
    {
        error = "an emitter has an empty name or one with a slash";
        return false;
    }
    // The shape is tested as a raw byte, before the cast, so the enum only ever holds one of its
    // named values.
    if (shape > EMITTERSHAPE_SPHERE || !IsFiniteIn(emitter.duration, 0.0f, 1.0e6f) ||
        !IsFiniteIn(emitter.updateStep, 1.0f, 1000.0f) || !IsFiniteIn(emitter.radius, 0.0f, kMaxMagnitude))
    {
        error = "emitter \"" + emitter.name + "\" has a value out of range";
        return false;
    }
    emitter.shape = static_cast<EmitterShape>(shape);
    if (typeCount == 0 || typeCount > kMaxTypesPerEmitter)
    {
        error = "emitter \"" + emitter.name + "\" has no particle types or more than the limit";
        return false;
    }
    // Folders added here remain if a particle type fails later; ReadEffectFile then drops the
    // whole tree.
    if (!AddFolderPath(data, folder, emitter.folder, error))
    {
        return false;
    }
    emitter.types.resize(typeCount);
    for (ParticleTypeData& type : emitter.types)
    {
        if (!ReadType(cursor, static_cast<uint32_t>(data.images.size()), type, error))
        {
            return false;
        }
    }
    return true;
}

} // namespace

// Walks down from the root, reusing a child of the same name and creating what is absent. On a
// fresh tree "fire/smoke" makes folder 1 under the root and folder 2 under that; a later "fire"
// gives 1 again. An empty path gives the root. After a failure, folders already created stay in
// the tree.
bool AddFolderPath(EffectFileData& data, std::string const& path, uint32_t& folder, std::string& error)
{
    if (data.folders.empty())
    {
        data.folders.push_back(EffectFolder());
    }
    folder = 0;
    size_t start = 0;
    while (start < path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
        {
            end = path.size();
        }
        std::string const element = path.substr(start, end - start);
        if (!IsPlainName(element))
        {
            error = "folder path \"" + path + "\" has an empty, \".\" or \"..\" element";
            return false;
        }
        // Zero can mean "not found" because folder 0 is the root and is never a child.
        uint32_t child = 0;
        for (uint32_t candidate : data.folders[folder].folders)
        {
            if (data.folders[candidate].name == element)
            {
                child = candidate;
                break;
            }
        }
        if (child == 0)
        {
            child = static_cast<uint32_t>(data.folders.size());
            EffectFolder created;
            created.name = element;
            created.parent = folder;
            data.folders.push_back(created);
            // The parent is looked up by index again, since the push_back above may have moved the
            // folders and left an earlier reference dangling.
            data.folders[folder].folders.push_back(child);
        }
        folder = child;
        start = end + 1;
        // Without this test a trailing slash would pass unnoticed: for "a/" the end is 1 and start
        // becomes 2, the path's size, so the loop would stop before seeing the empty last element.
        if (end == path.size() - 1)
        {
            error = "folder path \"" + path + "\" ends with a slash";
            return false;
        }
    }
    return true;
}

// Climbs the parent links and puts each name in front. The climb ends because AddFolderPath gives
// a folder a higher index than its parent. An index out of range gives an empty path.
std::string GetFolderPath(EffectFileData const& data, uint32_t folder)
{
    std::string path;
    while (folder != 0 && folder < data.folders.size())
    {
        path = path.empty() ? data.folders[folder].name : data.folders[folder].name + "/" + path;
        folder = data.folders[folder].parent;
    }
    return path;
}

// The error must be empty on entry, as any text in it counts as a failure. Whatever the result,
// data has at least the root folder, and after a failure nothing else.
bool ReadEffectFile(uint8_t const* bytes, size_t size, EffectFileData& data, std::string& error)
{
    data = EffectFileData();
    data.folders.push_back(EffectFolder());
    if (bytes == nullptr)
    {
        error = "no bytes";
        return false;
    }
    ByteCursor cursor(bytes, size);
    char magic[4] = {};
    cursor.Take(magic, sizeof(magic));
    uint16_t const version = cursor.U16();
    // Two header bytes are skipped; without this read every later field would shift.
    cursor.U16();
    if (cursor.Failed() || std::memcmp(magic, kEffectFileMagic, sizeof(magic)) != 0)
    {
        error = "not an effect file";
        return false;
    }
    if (version != kEffectFileVersion)
    {
        error = "effect file version " + std::to_string(version) + " is not read here";
        return false;
    }
    uint32_t const imageCount = cursor.U32();
    if (cursor.Failed() || imageCount > kMaxImages)
    {
        error = "image count beyond the limit";
        return false;
    }
    data.images.resize(imageCount);
    for (EffectImage& image : data.images)
    {
        if (!ReadImage(cursor, image, error))
        {
            break;
        }
    }
    // After a bad image the count is 0, so no emitter is read from a misplaced position. A cursor
    // that ran out also yields 0.
    uint32_t const emitterCount = error.empty() ? cursor.U32() : 0;
    if (error.empty() && !cursor.Failed() && emitterCount > kMaxEmitters)
    {
        error = "emitter count beyond the limit";
    }
    for (uint32_t i = 0; i < emitterCount && error.empty() && !cursor.Failed(); ++i)
    {
        EmitterData emitter;
        if (ReadEmitter(cursor, data, emitter, error))
        {
            // The size before the push_back is the index the emitter is about to get.
            data.folders[emitter.folder].emitters.push_back(static_cast<uint32_t>(data.emitters.size()));
            data.emitters.push_back(std::move(emitter));
        }
    }
    if (error.empty() && cursor.Failed())
    {
        error = "the file ends inside a record";
    }
    // The records must use up the file exactly, so a wrong count that leaves data over is noticed.
    if (error.empty() && !cursor.AtEnd())
    {
        error = "bytes after the last emitter";
    }
    if (!error.empty())
    {
        // Discards the images, folders and emitters read before the failure, so a caller never
        // sees half a file.
        data = EffectFileData();
        data.folders.push_back(EffectFolder());
        return false;
    }
    return true;
}

} // namespace ParticleKit
