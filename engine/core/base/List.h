#pragma once

#include "core/base/FreeList.h"
#include "core/base/Types.h"

#include <new>


// Doubly linked list that owns its nodes (allocated on the heap, or from an attached free list).
// Keeps first, last and a count. Iterators hold (first, last, current); the position past either end (current null)
// acts as a ring sentinel: stepping forward from it reaches the first node, stepping back the last.
// An iterator keeps the ends it was made with, so take a new one after adding or removing nodes.
template <typename T>
class List
{
public:
    struct Node
    {
        T data;
        Node* prev;
        Node* next;
    };

    class Iterator
    {
    public:
        Iterator() : m_first(nullptr), m_last(nullptr), m_current(nullptr) {}
        Iterator(Node* first, Node* last, Node* current) : m_first(first), m_last(last), m_current(current) {}

        /// True while the iterator stands on a node.
        bool IsValid() const { return m_current != nullptr; }
        Node* GetNode() const { return m_current; }

        T& operator*() const { return m_current->data; }
        T* operator->() const { return &m_current->data; }

        Iterator& operator++()
        {
            m_current = m_current != nullptr ? m_current->next : m_first;
            return *this;
        }
        Iterator& operator--()
        {
            m_current = m_current != nullptr ? m_current->prev : m_last;
            return *this;
        }
        /// Steps forward and returns a copy of the iterator as it was.
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        /// Steps back and returns a copy of the iterator as it was.
        Iterator operator--(int)
        {
            Iterator before = *this;
            --*this;
            return before;
        }

        bool operator==(const Iterator& o) const { return m_current == o.m_current; }
        bool operator!=(const Iterator& o) const { return m_current != o.m_current; }

    private:
        Node* m_first;
        Node* m_last;
        Node* m_current;
    };

    List() : m_first(nullptr), m_last(nullptr), m_count(0), m_freeList(nullptr) {}
    ~List() { Clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    /// Nodes made from now on come from the free list (not owned; it must outlive the list, hold
    /// blocks of sizeof(Node) and draw from the general heap) and go back to it when removed.
    /// Attach while the list is empty; null returns to the heap.
    void AttachFreeList(Vantle::FreeList* freeList) { m_freeList = freeList; }
    Vantle::FreeList* GetFreeList() const { return m_freeList; }

    u32 GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    /// The first node, or null when the list is empty.
    Node* GetFirst() const { return m_first; }
    /// The last node, or null when the list is empty.
    Node* GetLast() const { return m_last; }
    /// Data of the first node; the list must not be empty.
    T& First() { return m_first->data; }
    const T& First() const { return m_first->data; }
    /// Data of the last node; the list must not be empty.
    T& Last() { return m_last->data; }
    const T& Last() const { return m_last->data; }

    /// Iterator on the first node (invalid when empty).
    Iterator Begin() const { return Iterator(m_first, m_last, m_first); }
    /// Iterator on the last node (invalid when empty).
    Iterator RBegin() const { return Iterator(m_first, m_last, m_last); }
    /// The position past either end.
    Iterator End() const { return Iterator(m_first, m_last, nullptr); }

    T& PushFront(const T& value) { return InsertBefore(m_first, value)->data; }
    T& PushBack(const T& value) { return InsertBefore(nullptr, value)->data; }

    /// Removes the first node; nothing when empty.
    void PopFront() { RemoveNode(m_first); }
    /// Removes the last node; nothing when empty.
    void PopBack() { RemoveNode(m_last); }

    /// Inserts value before the iterator's node (at the end for the past-the-end position) and
    /// returns an iterator on the new node.
    Iterator Insert(const Iterator& before, const T& value)
    {
        Node* node = InsertBefore(before.GetNode(), value);
        return Iterator(m_first, m_last, node);
    }

    /// Removes the iterator's node and returns an iterator on the node after it.
    Iterator Erase(const Iterator& at)
    {
        Node* node = at.GetNode();
        Node* next = node != nullptr ? node->next : nullptr;
        RemoveNode(node);
        return Iterator(m_first, m_last, next);
    }

    /// Releases every node.
    void Clear()
    {
        Node* node = m_first;
        while (node != nullptr)
        {
            Node* next = node->next;
            ReleaseNode(node);
            node = next;
        }
        m_first = nullptr;
        m_last = nullptr;
        m_count = 0;
    }

private:
    // Inserts before 'next' (which must belong to this list), or at the end when it is null.
    Node* InsertBefore(Node* next, const T& value)
    {
        Node* prev = next != nullptr ? next->prev : m_last;
        Node* node = MakeNode(value, prev, next);
        if (prev != nullptr)
        {
            prev->next = node;
        }
        else
        {
            m_first = node;
        }
        if (next != nullptr)
        {
            next->prev = node;
        }
        else
        {
            m_last = node;
        }
        ++m_count;
        return node;
    }

    void RemoveNode(Node* node)
    {
        if (node == nullptr)
        {
            return;
        }
        if (node->prev != nullptr)
        {
            node->prev->next = node->next;
        }
        else
        {
            m_first = node->next;
        }
        if (node->next != nullptr)
        {
            node->next->prev = node->prev;
        }
        else
        {
            m_last = node->prev;
        }
        --m_count;
        ReleaseNode(node);
    }

    Node* MakeNode(const T& value, Node* prev, Node* next)
    {
        if (m_freeList == nullptr)
        {
            return new Node{value, prev, next};
        }
        return new (m_freeList->Allocate()) Node{value, prev, next};
    }

    void ReleaseNode(Node* node)
    {
        if (m_freeList == nullptr)
        {
            delete node;
            return;
        }
        node->~Node();
        m_freeList->Release(node);
    }

    Node* m_first;
    Node* m_last;
    u32 m_count;
    /// Not owned: see AttachFreeList.
    Vantle::FreeList* m_freeList;
};
