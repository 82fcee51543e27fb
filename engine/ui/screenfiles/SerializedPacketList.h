#pragma once

#include "core/base/Types.h"
#include "core/streams/DataStreamReader.h"

#include <algorithm>
#include <vector>

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

/// A list of a screen file: a u32 count, then that many elements. Holds the elements read in
/// full and the count as the file gave it.
template <typename Element>
class SerializedPacketList
{
public:
    typedef typename std::vector<Element>::const_iterator const_iterator;

    SerializedPacketList() : m_storedCount(0) {}

    /// The number of elements read in full.
    u32 GetCount() const { return static_cast<u32>(m_elements.size()); }
    /// The count as the file gave it.
    u32 GetStoredCount() const { return m_storedCount; }
    bool IsEmpty() const { return m_elements.empty(); }
    Element const& operator[](u32 index) const { return m_elements[index]; }
    const_iterator begin() const { return m_elements.begin(); }
    const_iterator end() const { return m_elements.end(); }
    /// For writers and tests that build a list by hand.
    std::vector<Element>& GetElements() { return m_elements; }

    /// Frees the previous elements, reads the count and then the elements with `readElement`
    /// (called with a new element in its initial state). An element during which the stream
    /// failed is dropped, and the list stops there.
    template <typename ReadElement>
    void Read(DataStreamReader& stream, ReadElement&& readElement)
    {
        m_elements.clear();
        m_storedCount = 0;
        stream.Read(m_storedCount);
        // Every element takes at least one word: a count beyond that cannot be read in full, so
        // memory is set aside only for what the remaining bytes can hold.
        m_elements.reserve(std::min<u32>(m_storedCount, stream.GetRemaining() / kMinimumElementSize));
        for (u32 index = 0; index < m_storedCount; ++index)
        {
            m_elements.emplace_back();
            readElement(m_elements.back());
            if (stream.HasError())
            {
                m_elements.pop_back();
                break;
            }
        }
    }

private:
    static constexpr u32 kMinimumElementSize = 4;

    std::vector<Element> m_elements;
    u32 m_storedCount;
};

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
