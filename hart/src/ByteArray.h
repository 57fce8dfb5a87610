// The library's owning byte vector for frames and the unique address.
// Storage is always allocated in whole multiples of 10 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace hart {

// Overwrites count bytes with 0 in a way the compiler does not drop (for
// buffers that held a password).
inline void WipeBytes(void* bytes, std::size_t count) {
    volatile uint8_t* p = static_cast<volatile uint8_t*>(bytes);
    for (std::size_t i = 0; i < count; ++i)
        p[i] = 0;
}

// Wipes a buffer of fixed size when the scope ends.
class WipeOnExit {
public:
    WipeOnExit(void* bytes, std::size_t count) : bytes_(bytes), count_(count) {}
    ~WipeOnExit() { WipeBytes(bytes_, count_); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    void* bytes_;
    std::size_t count_;
};

class ByteArray {
public:
    ByteArray() = default;
    ByteArray(std::initializer_list<uint8_t> bytes) { Append(bytes.begin(), bytes.size()); }
    ByteArray(const uint8_t* bytes, uint32_t count) { Append(bytes, count); }
    ByteArray(const ByteArray& other) { Append(other.data(), other.size()); }
    ByteArray(ByteArray&& other) noexcept
        : data_(std::move(other.data_)), size_(other.size_), capacity_(other.capacity_) {
        other.size_ = other.capacity_ = 0;
    }
    ByteArray& operator=(const ByteArray& other) {
        if (this != &other) {
            Clear();
            Append(other.data(), other.size());
        }
        return *this;
    }
    ByteArray& operator=(ByteArray&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.size_ = other.capacity_ = 0;
        return *this;
    }

    uint32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* data() const { return data_.get(); }
    uint8_t* data() { return data_.get(); }
    uint8_t operator[](uint32_t i) const { return data_[i]; }
    uint8_t& operator[](uint32_t i) { return data_[i]; }

    void Append(const uint8_t* bytes, std::size_t count) {
        if (count == 0)
            return;
        Reserve(size_ + static_cast<uint32_t>(count));
        for (std::size_t i = 0; i < count; ++i)
            data_[size_ + i] = bytes[i];
        size_ += static_cast<uint32_t>(count);
    }
    void Append(uint8_t byte) { Append(&byte, 1); }
    void Append(const ByteArray& other) { Append(other.data(), other.size()); }

    // Sets the size (new bytes are 0).
    void Resize(uint32_t size) {
        Reserve(size);
        for (uint32_t i = size_; i < size; ++i)
            data_[i] = 0;
        size_ = size;
    }
    void Clear() { size_ = 0; }
    // Overwrites the whole storage with 0 and empties the array.
    void Wipe() {
        WipeBytes(data_.get(), capacity_);
        size_ = 0;
    }

private:
    void Reserve(uint32_t size) {
        if (size <= capacity_)
            return;
        uint32_t capacity = (size + 9) / 10 * 10;
        auto fresh = std::make_unique<uint8_t[]>(capacity);
        for (uint32_t i = 0; i < size_; ++i)
            fresh[i] = data_[i];
        data_ = std::move(fresh);
        capacity_ = capacity;
    }

    std::unique_ptr<uint8_t[]> data_;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
};

} // namespace hart
