// Intrusive circular doubly linked lists: the container under every engine list.
#pragma once

#include "util/Memory.h"

#include <cstddef>

namespace zeljs::util {

// A list element. Element classes derive from ListLink as their first base, so a
// pointer to the link and a pointer to the element are the same object. A link is
// in at most one list; both fields are null while it is in none.
class ListLink : public Allocated {
public:
    ListLink() = default;
    ListLink(const ListLink&) = delete;
    ListLink& operator=(const ListLink&) = delete;
    // Destruction does not unlink: owners unlink before deleting.
    virtual ~ListLink() = default;

    // The object this link belongs to; a ListHead answers null, which is what
    // ends every traversal without comparing against the head.
    virtual ListLink* element() { return this; }

    ListLink* nextElement() const { return m_next ? m_next->element() : nullptr; }
    ListLink* previousElement() const { return m_prev ? m_prev->element() : nullptr; }
    bool isLinked() const { return m_next != nullptr; }
    // The raw neighbours, the head included, for hot loops that stop at the
    // head by comparing pointers instead of asking every link for its element.
    ListLink* nextLink() const { return m_next; }
    ListLink* previousLink() const { return m_prev; }

    // Precondition: the link is in a list.
    void unlink()
    {
        m_next->m_prev = m_prev;
        m_prev->m_next = m_next;
        m_next = nullptr;
        m_prev = nullptr;
    }

    // Precondition: the link is in no list. Given a head, appends at the tail.
    void insertBefore(ListLink* position)
    {
        m_next = position;
        m_prev = position->m_prev;
        m_prev->m_next = this;
        position->m_prev = this;
    }

    // Precondition: the link is in no list. Given a head, prepends.
    void insertAfter(ListLink* position)
    {
        m_prev = position;
        m_next = position->m_next;
        m_next->m_prev = this;
        position->m_next = this;
    }

protected:
    ListLink* m_next = nullptr;
    ListLink* m_prev = nullptr;

    friend class ListHead;
};

// The sentinel of a list, embedded in its owner. Its destructor leaves the
// elements alone: an owner that owns them deletes them first.
class ListHead : public ListLink {
public:
    ListHead()
    {
        m_next = this;
        m_prev = this;
    }

    ListLink* element() override { return nullptr; }

    ListLink* first() const { return m_next == this ? nullptr : m_next; }
    ListLink* last() const { return m_prev == this ? nullptr : m_prev; }
    bool isEmpty() const { return m_next == this; }

    std::size_t count() const
    {
        std::size_t n = 0;
        for (ListLink* link = first(); link; link = link->nextElement())
            ++n;
        return n;
    }

    void append(ListLink* link) { link->insertBefore(this); }
    void prepend(ListLink* link) { link->insertAfter(this); }

    // Unlinks and deletes every element, front to back, through its virtual destructor.
    void deleteAll()
    {
        while (ListLink* link = first()) {
            link->unlink();
            delete link;
        }
    }
};

} // namespace zeljs::util
