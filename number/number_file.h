#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One open number file: a headerless run of 32-bit signed little-endian records, read in order
// from the start through a buffer. ReadNext hands out one record; SkipRecords reads over many in
// bulk. Every operation fails with EInOutError.
//
// Lengths and positions are 64-bit, so a file of 4 GiB or more has its true record count.
class TNumberFile {
public:
    static constexpr std::size_t RecordSize = 4;
    // Records are served from a buffer this large, so reading makes one system call per buffer
    // rather than one per record, and memory stays the same whatever the file's size.
    static constexpr std::size_t BufferSize = 256 * 1024;

    TNumberFile() = default;
    ~TNumberFile(); // closes a file still open, without raising: it runs while a failure unwinds
    TNumberFile(const TNumberFile&) = delete;
    TNumberFile& operator=(const TNumberFile&) = delete;

    // Opens an existing file for reading and writing, at position 0. An empty name stands for
    // standard input.
    void Open(const std::string& name);

    // The file's length in bytes divided by 4, rounded down.
    std::uint64_t RecordCount();

    // True when the position has reached the length; 1 to 3 extra bytes are still unread data.
    bool AtEnd() { return position_ >= Length(); }

    // The next record; fails with ReadBeyondEndOfFile when fewer than 4 bytes are left.
    void ReadNext(std::int32_t& number)
    {
        if (bufferEnd_ - bufferBegin_ < RecordSize)
            Refill();
        const unsigned char* record = buffer_ + bufferBegin_;
        number = static_cast<std::int32_t>(std::uint32_t{record[0]} | std::uint32_t{record[1]} << 8
                                           | std::uint32_t{record[2]} << 16 | std::uint32_t{record[3]} << 24);
        bufferBegin_ += RecordSize;
        position_ += RecordSize;
    }

    // Reads over the next count records without handing them out. They must be whole records
    // before the end; a read that fails or stops short fails here as it would in ReadNext.
    void SkipRecords(std::uint64_t count);

    void Close();

private:
    // The length from the last RecordCount: the share lock keeps writers out meanwhile, so the
    // at-end test needs no system call of its own.
    std::uint64_t Length() { return length_ ? *length_ : FetchLength(); }
    std::uint64_t FetchLength();
    void Refill();

    int handle_ = -1;
    bool ownsHandle_ = false;
    std::uint64_t position_ = 0; // bytes handed out by ReadNext
    std::optional<std::uint64_t> length_;
    std::unique_ptr<unsigned char[]> bufferStorage_;
    unsigned char* buffer_ = nullptr; // BufferSize bytes of bufferStorage_ from a page boundary on
    std::size_t bufferBegin_ = 0; // unread bytes of the buffer: [bufferBegin_, bufferEnd_)
    std::size_t bufferEnd_ = 0;
};
