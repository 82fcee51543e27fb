#pragma once

#include "properties/GamePropertyContainer.h"

/// Walks the children of a container that are of class T or derive from it, in child order.
/// Start before the first child; `Next` moves to the next match and answers false past the last.
template <typename T>
class GamePropertyChildIterator
{
public:
    explicit GamePropertyChildIterator(GamePropertyContainer* container) : m_container(container), m_index(-1) {}

    /// Moves to the next child of type T; false (and no current child) when there is none.
    bool Next()
    {
        if (m_container == nullptr)
        {
            return false;
        }
        int const size = m_container->GetSize();
        for (++m_index; m_index < size; ++m_index)
        {
            if (GameProperty::TryCastTo(m_container->GetChild(m_index).Get(), &T::TypeInfo) != nullptr)
            {
                return true;
            }
        }
        m_index = size;
        return false;
    }
    /// The current child, or null before the first and past the last match.
    T* Get() const
    {
        if (m_container == nullptr)
        {
            return nullptr;
        }
        return static_cast<T*>(GameProperty::TryCastTo(m_container->GetChild(m_index).Get(), &T::TypeInfo));
    }
    /// Back to before the first child.
    void Reset() { m_index = -1; }
    bool operator==(GamePropertyChildIterator const& other) const
    {
        return m_container == other.m_container && m_index == other.m_index && Get() == other.Get();
    }
    bool operator!=(GamePropertyChildIterator const& other) const { return !(*this == other); }

private:
    /// Not owning: the container outlives the walk.
    GamePropertyContainer* m_container;
    int m_index;
};
