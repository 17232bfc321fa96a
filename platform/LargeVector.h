/*
 * The vector keeps m_size constructed elements at the front of a block of m_capacity elements.
 * Every change of capacity goes through Reallocate, which resizes the block with ResizeLargeBuffer
 * and so moves elements by their bytes. Growth doubles the capacity, starting from 16. clear
 * destroys elements but keeps the block; only the destructor or shrink_to_fit gives memory back.
 */
#pragma once

#include <QTypeInfo>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "platform/LargeBuffer.h"

// A vector of elements that may be moved by their bytes, kept in memory from
// AllocateLargeBuffer: it grows by ResizeLargeBuffer, so a list of a gigabyte grows without its
// old and new places being held at once.
template <class T>
class LargeVector {
    // ResizeLargeBuffer and insert's memmove move elements without calling their move constructors
    // or destructors, which only relocatable types allow.
    static_assert(QTypeInfo<T>::isRelocatable, "the elements move with their bytes");

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    LargeVector() = default;
    LargeVector(LargeVector&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)),
          m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)) {}
    // The temporary takes other's contents, and after the swap it destroys and frees this vector's
    // old ones; other is left empty.
    LargeVector& operator=(LargeVector&& other) noexcept {
        LargeVector(std::move(other)).swap(*this);
        return *this;
    }
    // The elements are destroyed before their block is freed, and the block is freed with its
    // capacity's byte size, the size FreeLargeBuffer must be given.
    ~LargeVector() {
        clear();
        if (m_data) {
            FreeLargeBuffer(m_data, m_capacity * sizeof(T));
        }
    }

    void swap(LargeVector& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

    size_type size() const { return m_size; }
    size_type capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T& operator[](size_type index) { return m_data[index]; }
    const T& operator[](size_type index) const { return m_data[index]; }
    iterator begin() { return m_data; }
    iterator end() { return m_data + m_size; }
    const_iterator begin() const { return m_data; }
    const_iterator end() const { return m_data + m_size; }

    void reserve(size_type count) {
        if (count > m_capacity) {
            Reallocate(count);
        }
    }
    void shrink_to_fit() {
        if (m_size < m_capacity) {
            Reallocate(m_size);
        }
    }
    void clear() noexcept { Truncate(0); }
    // reserve comes first, so constructing never reallocates. Growing from 2 to 5 builds three
    // elements and Truncate does nothing; shrinking to 1 builds none and Truncate destroys the
    // last element.
    void resize(size_type count) {
        reserve(count);
        for (; m_size < count; ++m_size) {
            new (m_data + m_size) T();
        }
        Truncate(count);
    }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (m_size == m_capacity) {
            Reallocate(Grown());
        }
        T* made = new (m_data + m_size) T(std::forward<Args>(args)...);
        ++m_size;
        return *made;
    }
    // The index is taken before Reallocate may move the block and leave `at` pointing into freed
    // memory. After the memmove the slot holds stale bytes, so it is constructed in place, not
    // assigned.
    iterator insert(const_iterator at, T&& value) {
        const size_type index = at - m_data;
        if (m_size == m_capacity) {
            Reallocate(Grown());
        }
        T* place = m_data + index;
        std::memmove(static_cast<void*>(place + 1), static_cast<const void*>(place),
                     (m_size - index) * sizeof(T));
        new (place) T(std::move(value));
        ++m_size;
        return place;
    }

private:
    // Capacity 0 gives 16, 16 gives 32. The check keeps twice the capacity, counted in bytes, from
    // overflowing size_type.
    size_type Grown() const {
        if (m_capacity > size_type(-1) / sizeof(T) / 2) {
            throw std::bad_array_new_length();
        }
        return std::max<size_type>(16, 2 * m_capacity);
    }
    // Every caller in this class passes at least m_size, so no constructed element is cut off. If
    // ResizeLargeBuffer throws, m_data and m_capacity stay as they were.
    void Reallocate(size_type count) {
        if (count > size_type(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        m_data =
            static_cast<T*>(ResizeLargeBuffer(m_data, m_capacity * sizeof(T), count * sizeof(T)));
        m_capacity = count;
    }
    // Elements are destroyed from the back, and m_size drops with each one.
    void Truncate(size_type count) noexcept {
        while (m_size > count) {
            m_data[--m_size].~T();
        }
    }

    T* m_data = nullptr;
    size_type m_size = 0;
    size_type m_capacity = 0;
};
