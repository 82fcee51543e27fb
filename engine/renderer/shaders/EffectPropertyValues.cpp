/*
 * Lays out the typed arrays of a property list in a single byte block. The constructor computes an
 * offset per type, zeroes the block, publishes the pointers and counts, and then constructs the
 * sampler references in place. The destructor ends those references by hand before the block is
 * freed. ArrayItem::Value is the bounds-checked way to an element.
 */
#include "renderer/shaders/EffectPropertyValues.h"

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "renderer/Texture2D.h"

#include <cstring>
#include <new>

namespace
{
namespace EffectPropertyValuesLocal
{
typedef Vantle::SmartPtr<Vantle::Texture2D> TextureReference;
typedef Vantle::SmartPtr<Vantle::ReferenceCounter> OtherSamplerReference;

// Bytes per element of each type, by type value.
const size_t kElementSizes[Vantle::EffectDataTypes::kTypeCount] = {4, 4, 1, 64, 8, 12, 16, 8, 8, 8};
const size_t kMatrixAlignment = 8;
const size_t kVectorAlignment = 8;

// The layout reserves 8 bytes per sampler from kElementSizes, so a reference of another size would
// overlap its neighbour or the end of the block.
static_assert(sizeof(TextureReference) == 8 && sizeof(OtherSamplerReference) == 8,
              "a sampler element holds one counted reference");

// With alignment 8, offset 13 becomes 16 and offset 16 stays 16. The alignment must not be zero.
size_t RoundUp(size_t offset, size_t alignment)
{
    return (offset + alignment - 1) / alignment * alignment;
}

// Placement new starts the lifetime of each element in memory that is already allocated. A count
// of 0 never touches the pointer, which is null then.
template <typename T>
void Construct(void* pointer, u32 count)
{
    T* elements = static_cast<T*>(pointer);
    for (u32 index = 0; index < count; ++index)
    {
        new (&elements[index]) T();
    }
}

// Runs the destructors without freeing memory; the block belongs to data.
template <typename T>
void Destroy(void* pointer, u32 count)
{
    T* elements = static_cast<T*>(pointer);
    for (u32 index = 0; index < count; ++index)
    {
        elements[index].~T();
    }
}
} // namespace EffectPropertyValuesLocal
} // namespace

namespace Vantle
{

EffectPropertyValues::ValueBuffer::ValueBuffer(const unsigned int (&counts)[EffectDataTypes::kTypeCount])
{
    using namespace EffectPropertyValuesLocal;
    size_t offsets[EffectDataTypes::kTypeCount];
    size_t offset = 0;
    for (unsigned int type = 0; type < EffectDataTypes::kTypeCount; ++type)
    {
        // Matrices and the four-float vectors start on an 8-byte boundary; what follows each
        // array packs right after it.
        if (type == EffectDataTypes::MATRIX)
        {
            // If the arrays before it end at byte 9, the matrix array starts at 16, and two
            // matrices of 64 bytes end at 144.
            offset = RoundUp(offset, kMatrixAlignment);
        }
        else if (type == EffectDataTypes::VEC4)
        {
            offset = RoundUp(offset, kVectorAlignment);
        }
        offsets[type] = offset;
        offset += kElementSizes[type] * counts[type];
    }
    size = offset;
    // With no elements one byte is still allocated, so data is never null, while size stays 0.
    data.reset(new u8[size == 0 ? 1 : size]);
    std::memset(data.get(), 0, size == 0 ? 1 : size);
    for (unsigned int type = 0; type < EffectDataTypes::kTypeCount; ++type)
    {
        arrays[type].count = counts[type];
        arrays[type].pointer = counts[type] != 0 ? data.get() + offsets[type] : nullptr;
    }
    // Zeroed bytes are not yet SmartPtr objects; they must be constructed before a texture can be
    // assigned to them.
    Construct<TextureReference>(arrays[EffectDataTypes::SAMPLER2D].pointer, arrays[EffectDataTypes::SAMPLER2D].count);
    Construct<OtherSamplerReference>(arrays[EffectDataTypes::SAMPLER3D].pointer,
                                     arrays[EffectDataTypes::SAMPLER3D].count);
    Construct<OtherSamplerReference>(arrays[EffectDataTypes::SAMPLERCUBE].pointer,
                                     arrays[EffectDataTypes::SAMPLERCUBE].count);
}

EffectPropertyValues::ValueBuffer::~ValueBuffer()
{
    using namespace EffectPropertyValuesLocal;
    // The u8 block frees its bytes without knowing what they hold, so the references are released
    // here, while data is still alive: members are destroyed after this body.
    Destroy<TextureReference>(arrays[EffectDataTypes::SAMPLER2D].pointer, arrays[EffectDataTypes::SAMPLER2D].count);
    Destroy<OtherSamplerReference>(arrays[EffectDataTypes::SAMPLER3D].pointer,
                                   arrays[EffectDataTypes::SAMPLER3D].count);
    Destroy<OtherSamplerReference>(arrays[EffectDataTypes::SAMPLERCUBE].pointer,
                                   arrays[EffectDataTypes::SAMPLERCUBE].count);
}

template <typename T>
T& EffectPropertyValues::ValueBuffer::ArrayItem::Value(u32 index) const
{
    // One dummy per type: a write through a bad index lands here, never in the block.
    static T s_dummy;
    // With count 3, indexes 0 to 2 reach the block and 3 gets the dummy. The index is unsigned, so
    // a negative value converted to it is out of range too.
    if (index < count)
    {
        return static_cast<T*>(pointer)[index];
    }
    return s_dummy;
}

template float& EffectPropertyValues::ValueBuffer::ArrayItem::Value<float>(u32) const;
template _Vector3<float>& EffectPropertyValues::ValueBuffer::ArrayItem::Value<_Vector3<float>>(u32) const;
template _Vector4<float>& EffectPropertyValues::ValueBuffer::ArrayItem::Value<_Vector4<float>>(u32) const;
template SmartPtr<Texture2D>& EffectPropertyValues::ValueBuffer::ArrayItem::Value<SmartPtr<Texture2D>>(u32) const;

} // namespace Vantle
