#pragma once

#include "core/base/Types.h"
#include "renderer/shaders/EffectDataTypes.h"

#include <cstddef>
#include <memory>

namespace Vantle
{

/// The values of every property of one property list: one array per property type, all in one
/// zero-filled block. The sampler arrays hold counted texture references.
class EffectPropertyValues
{
public:
    class ValueBuffer
    {
    public:
        /// One type's array.
        struct ArrayItem
        {
            /// The first element; null when count is 0.
            void* pointer = nullptr;
            u32 count = 0;

            /// The element at index, or, past the end, a dummy element of the type that takes
            /// writes harmlessly. Defined for float, _Vector3<float>, _Vector4<float> and
            /// SmartPtr<Texture2D>.
            template <typename T>
            T& Value(u32 index) const;
        };

        explicit ValueBuffer(const unsigned int (&counts)[EffectDataTypes::kTypeCount]);
        /// Releases the sampler references.
        ~ValueBuffer();

        ValueBuffer(const ValueBuffer&) = delete;
        ValueBuffer& operator=(const ValueBuffer&) = delete;

        ArrayItem arrays[EffectDataTypes::kTypeCount];
        /// Bytes in data.
        size_t size = 0;
        std::unique_ptr<u8[]> data;
    };

    explicit EffectPropertyValues(const unsigned int (&counts)[EffectDataTypes::kTypeCount]) : m_buffer(counts) {}

    ValueBuffer& GetBuffer() { return m_buffer; }
    const ValueBuffer& GetBuffer() const { return m_buffer; }
    /// The array of one type.
    const ValueBuffer::ArrayItem& GetArray(EffectDataTypes::Type type) const { return m_buffer.arrays[type]; }

private:
    ValueBuffer m_buffer;
};

} // namespace Vantle
