#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// One open number file: a headerless run of 32-bit signed little-endian records. ReadNext reads the
// record at the position and moves past it; PassOver moves past records without reading them.
// Every operation fails with EInOutError.
//
// Lengths and positions are 64-bit, so a file of 4 GiB or more has its true record count.
class TNumberFile {
public:
    static constexpr std::size_t RecordSize = 4;

    TNumberFile() = default;
    ~TNumberFile(); // closes a file still open, without raising: it runs while a failure unwinds
    TNumberFile(const TNumberFile&) = delete;
    TNumberFile& operator=(const TNumberFile&) = delete;

    // Opens an existing regular file for reading and writing, at position 0. A FIFO or a device is
    // only looked up, never opened, and fails at the count. An empty name stands for standard
    // input.
    void Open(const std::string& name);

    // The file's length in bytes divided by 4, rounded down.
    std::uint64_t RecordCount();

    // True when the position has reached the length; 1 to 3 extra bytes are still unread data.
    bool AtEnd() { return position_ >= Length(); }

    // The record at the position, in one positioned read; fails with ReadBeyondEndOfFile when fewer
    // than 4 bytes are left, having moved over those.
    void ReadNext(std::int32_t& number);

    // Moves the position over the next count records without reading them; nothing can fail, so
    // it is up to the caller to stay within the file.
    void PassOver(std::uint64_t count) { position_ += count * RecordSize; }

    void Close();

private:
    // The length from the last RecordCount: the share lock keeps writers out meanwhile, so the
    // at-end test needs no system call of its own.
    std::uint64_t Length() { return length_ ? *length_ : FetchLength(); }
    std::uint64_t FetchLength();

    int handle_ = -1;
    bool ownsHandle_ = false;
    std::uint64_t position_ = 0; // bytes read or passed over
    std::optional<std::uint64_t> length_;
};
