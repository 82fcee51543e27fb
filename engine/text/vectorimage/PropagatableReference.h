#pragma once

namespace Vantle
{
namespace VectorImageDOM
{
namespace Utility
{

/// A reference to an element that may be filled in after it was taken. A direct reference holds
/// its target itself. A registry reference lives in a document's id registry; references copied
/// from it read the target through it, so an element registered under the id later becomes
/// visible through every copy. The registry entry must outlive its copies (the document keeps
/// both).
template <class T>
class PropagatableReference
{
public:
    PropagatableReference() = default;
    /// A direct reference to an element that exists.
    explicit PropagatableReference(T* target) : m_target(target) {}

    /// Makes this reference a registry entry, which its copies read through; it must then stay
    /// where it is (the document keeps its registry in nodes that never move).
    void MarkAsRegistryEntry()
    {
        m_isRegistry = true;
        m_source = nullptr;
    }

    PropagatableReference(PropagatableReference const& other) { CopyFrom(other); }
    PropagatableReference& operator=(PropagatableReference const& other)
    {
        if (this != &other)
        {
            CopyFrom(other);
        }
        return *this;
    }

    /// The element referred to, or null.
    T* Resolve() const { return m_source != nullptr ? m_source->m_target : m_target; }

    /// Fills in the target of a reference that holds its own (a direct or registry reference).
    void SetTarget(T* target) { m_target = target; }

    bool IsRegistryEntry() const { return m_isRegistry; }

private:
    void CopyFrom(PropagatableReference const& other)
    {
        m_isRegistry = false;
        m_target = other.m_target;
        // A copy of a registry entry reads through the entry; a copy of such a copy keeps
        // reading through the same entry; a copy of a direct reference holds its own target.
        m_source = other.m_isRegistry ? &other : other.m_source;
    }

    bool m_isRegistry = false;
    T* m_target = nullptr;
    /// The reference that holds the target; null when this one holds it itself.
    PropagatableReference const* m_source = nullptr;
};

} // namespace Utility
} // namespace VectorImageDOM
} // namespace Vantle
