/*
 * Lays effect data out as one flat run of bytes: a header, then the images, then the emitters with
 * their particle types. ByteSink appends the basic values in little-endian order whatever the
 * machine, and WriteType uses it for one particle type. Apart from the opening magic nothing is
 * tagged, so a reader finds a field only by its place and by the counts and lengths written before
 * it.
 */
#include "tools/particletool/ParticleEffectWriter.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Vantle
{

namespace
{

// Appends to a vector it does not own, which must outlive the sink.
class ByteSink
{
public:
    explicit ByteSink(std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    void U8(uint8_t value) { m_bytes.push_back(value); }
    // Low byte first: 0x1234 becomes 34 12.
    void U16(uint16_t value)
    {
        U8(static_cast<uint8_t>(value & 0xFF));
        U8(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            U8(static_cast<uint8_t>((value >> shift) & 0xFF));
        }
    }
    void F32(float value)
    {
        uint32_t bits = 0;
        // Copies the float's bits unchanged, as memcpy may do where a pointer cast would break the
        // aliasing rules. 1.0f is 0x3F800000 and ends up as 00 00 80 3F.
        std::memcpy(&bits, &value, sizeof(bits));
        U32(bits);
    }
    // At most 255 bytes: longer names are cut, which the source check prevents.
    void String(std::string const& text)
    {
        size_t const length = std::min<size_t>(text.size(), ParticleKit::kMaxNameLength);
        // The length byte and the copied range use the same capped value; if they differed, every
        // later field would be read from the wrong place.
        U8(static_cast<uint8_t>(length));
        m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    }
    void Vector(ParticleKit::Vector3f const& v)
    {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    void Colour(ParticleKit::Colour4 const& c)
    {
        U8(c.r);
        U8(c.g);
        U8(c.b);
        U8(c.a);
    }
    void Bytes(std::vector<uint8_t> const& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

private:
    std::vector<uint8_t>& m_bytes;
};

// The order of these calls is the file layout. Adding, dropping or swapping one changes the format
// and needs the same change in the reader.
void WriteType(ByteSink& sink, ParticleKit::ParticleTypeData const& type)
{
    sink.String(type.name);
    sink.U32(type.image);
    sink.U8(type.additive ? 1 : 0);
    sink.F32(type.rate);
    sink.U32(type.burst);
    sink.U32(type.maxParticles);
    sink.F32(type.lifeMin);
    sink.F32(type.lifeMax);
    sink.F32(type.speedMin);
    sink.F32(type.speedMax);
    sink.Vector(type.direction);
    sink.F32(type.spread);
    sink.F32(type.sizeStart);
    sink.F32(type.sizeEnd);
    sink.Colour(type.colourStart);
    sink.Colour(type.colourEnd);
    sink.Vector(type.gravity);
    sink.F32(type.spinMin);
    sink.F32(type.spinMax);
    sink.U8(type.orientation);
}

} // namespace

std::vector<uint8_t> ParticleEffectWriter::Write(ParticleKit::EffectFileData const& data)
{
    std::vector<uint8_t> bytes;
    ByteSink sink(bytes);
    for (char c : ParticleKit::kEffectFileMagic)
    {
        sink.U8(static_cast<uint8_t>(c));
    }
    sink.U16(ParticleKit::kEffectFileVersion);
    sink.U16(0);
    sink.U32(static_cast<uint32_t>(data.images.size()));
    for (ParticleKit::EffectImage const& image : data.images)
    {
        sink.String(image.name);
        sink.U16(image.width);
        sink.U16(image.height);
        // The PNG's length goes first, as nothing else marks where its bytes end.
        sink.U32(static_cast<uint32_t>(image.png.size()));
        sink.Bytes(image.png);
    }
    sink.U32(static_cast<uint32_t>(data.emitters.size()));
    for (ParticleKit::EmitterData const& emitter : data.emitters)
    {
        // The folder is stored as a path on each emitter, and the folder list itself is not
        // written, so a folder without emitters does not reach the file.
        sink.String(ParticleKit::GetFolderPath(data, emitter.folder));
        sink.String(emitter.name);
        sink.U32(emitter.seed);
        sink.F32(emitter.duration);
        sink.U8(emitter.interpolation ? 1 : 0);
        sink.F32(emitter.updateStep);
        sink.U8(static_cast<uint8_t>(emitter.shape));
        sink.F32(emitter.radius);
        sink.U32(static_cast<uint32_t>(emitter.types.size()));
        for (ParticleKit::ParticleTypeData const& type : emitter.types)
        {
            WriteType(sink, type);
        }
    }
    return bytes;
}

} // namespace Vantle
