// The request passes over the records ahead of the one it shows. Whatever a person or another program
// sees must be what reading every record from the first would give: this compares the two.
#include "process_and_file_state.h"
#include "record_bytes.h"
#include "request_outcome.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using Piece = TemporaryFolder::Piece;

struct FileShape {
    std::string name;
    std::uint64_t length;
    std::vector<Piece> pieces; // apart from each other; the rest of the file reads as zeros
};

unsigned char ByteAt(const FileShape& file, std::uint64_t offset)
{
    for (const auto& piece : file.pieces) {
        if (offset >= piece.offset && offset - piece.offset < piece.bytes.size())
            return static_cast<unsigned char>(piece.bytes[offset - piece.offset]);
    }
    return 0;
}

// The four bytes at offset, least significant first.
std::int32_t RecordAt(const FileShape& file, std::uint64_t offset)
{
    std::uint32_t bits = 0;
    for (std::uint64_t byte = offset; byte < offset + 4; ++byte)
        bits |= std::uint32_t{ByteAt(file, byte)} << 8 * (byte - offset);
    return static_cast<std::int32_t>(bits);
}

// The first byte at or after offset that a piece holds; the length when none does.
std::uint64_t NextWrittenByte(const FileShape& file, std::uint64_t offset)
{
    std::uint64_t next = file.length;
    for (const auto& piece : file.pieces) {
        if (piece.offset + piece.bytes.size() > offset)
            next = std::min(next, std::max(piece.offset, offset));
    }
    return next;
}

// Requests made the slow way: every record read, one at a time from the first, each pass making the
// at-end test before the count test, and a read that finds fewer than 4 bytes failing. Written
// apart from ReadNumbers on purpose, over the shape the file was written from rather than the file.
//
// Gives the outcome at each position; they come in increasing order. Each request starts from the
// first record, but the loop for a larger position passes through the state that the loop for a
// smaller one stopped in, so one reading from the start serves them all.
std::vector<RequestOutcome> RecordByRecordOutcomes(const FileShape& file, const std::vector<std::int32_t>& positions)
{
    const std::uint64_t length = file.length;
    const std::uint64_t count = length / 4;
    std::uint64_t byte = 0; // where the next read starts
    std::int32_t recordsRead = 0;
    std::int32_t number = 0;
    bool failed = false;
    // A record that ends by this byte is zeros, known without a look at the pieces: so a thousand
    // million of them go by in a second or two.
    std::uint64_t writtenFrom = NextWrittenByte(file, 0);
    std::vector<RequestOutcome> outcomes;
    for (const std::int32_t position : positions) {
        while (!failed && byte < length && recordsRead < position) {
            ++recordsRead;
            if (length - byte < 4) {
                failed = true;
                break;
            }
            if (byte + 4 <= writtenFrom) {
                number = 0;
            } else {
                number = RecordAt(file, byte);
                writtenFrom = NextWrittenByte(file, byte + 4);
            }
            byte += 4;
        }

        RequestOutcome& outcome = outcomes.emplace_back(RequestOutcome{{"count " + std::to_string(count)}, ""});
        if (failed) {
            outcome.failure = "EInOutError 100 Read beyond end of file";
            continue;
        }
        std::string result = recordsRead > 0 ? std::to_string(number) : "";
        if (position > 0 && static_cast<std::uint64_t>(position) > count)
            result += " (è l'ultimo)";
        outcome.events.push_back("result " + result);
        outcome.events.push_back("beep");
    }
    return outcomes;
}

constexpr std::uint64_t FourGibibytes = std::uint64_t{1} << 32;
constexpr std::uint64_t EightGibibytes = std::uint64_t{1} << 33;
constexpr std::uint64_t SixteenGibibytes = std::uint64_t{1} << 34;

std::vector<FileShape> Shapes()
{
    std::vector<FileShape> shapes;
    // Every length mod 4 several times over, of bytes that make small, large and negative numbers.
    for (std::uint64_t length = 0; length <= 41; ++length) {
        std::string bytes;
        for (std::uint64_t k = 0; k < length; ++k)
            bytes += static_cast<char>((k * 151 + 7) & 0xFF);
        shapes.push_back({"bytes_" + std::to_string(length), length, {{0, bytes}}});
    }
    // Past 4 GiB, where 32-bit lengths or offsets would wrap: distinct records at the start and on
    // either side of byte 4 Gi, so that one read from the wrong place shows.
    const std::vector<Piece> marks = {
        {0, RecordBytes({-559038737})},
        {FourGibibytes - 8, RecordBytes({11, -22, 33, std::numeric_limits<std::int32_t>::min()})}};
    shapes.push_back({"sparse_4GiB_and_8_bytes", FourGibibytes + 8, marks});
    auto withExtraBytes = marks;
    withExtraBytes.push_back({FourGibibytes + 8, "\x01\x02\x03"});
    shapes.push_back({"sparse_4GiB_and_11_bytes", FourGibibytes + 11, withExtraBytes});
    // Past 2^31 records, where a 32-bit count would turn negative: distinct records from the two the
    // largest positions read to the last.
    const std::vector<Piece> beyondRecordLimit = {{EightGibibytes - 12, RecordBytes({44, -55, 66, -77, 88, -99})}};
    shapes.push_back({"sparse_8GiB_and_12_bytes", EightGibibytes + 12, beyondRecordLimit});
    // Past 2^32 records, where a 32-bit unsigned count would wrap to 2: distinct first records, so
    // that the third, the first a wrapped count would take for beyond the last, shows.
    const std::vector<Piece> firstRecords = {{0, RecordBytes({101, -202, 303, -404})}};
    shapes.push_back({"sparse_16GiB_and_8_bytes", SixteenGibibytes + 8, firstRecords});
    return shapes;
}

// The positions on either side of each edge: no record, the first few, the count, the records on
// either side of byte 4 Gi and the 32-bit limits.
std::vector<std::int32_t> PositionsAround(std::uint64_t count)
{
    const std::int64_t edges[] = {
        std::numeric_limits<std::int32_t>::min(), 0, 1, 2, static_cast<std::int64_t>(count), std::int64_t{1} << 30,
        std::numeric_limits<std::int32_t>::max()};
    std::set<std::int32_t> positions;
    for (const std::int64_t edge : edges) {
        for (std::int64_t step = -1; step <= 1; ++step) {
            const std::int64_t position = edge + step;
            if (position >= std::numeric_limits<std::int32_t>::min()
                && position <= std::numeric_limits<std::int32_t>::max())
                positions.insert(static_cast<std::int32_t>(position));
        }
    }
    return {positions.begin(), positions.end()};
}

class ReadNumbersDifferential : public testing::TestWithParam<FileShape> {};

TEST_P(ReadNumbersDifferential, ShowsWhatReadingEveryRecordFromTheFirstShows)
{
    const FileShape& shape = GetParam();
    const TemporaryFolder folder;
    const auto path = folder.WriteSparseFile("numbers", shape.length, shape.pieces);
    if (!path)
        GTEST_SKIP() << "the file system under /tmp cannot hold " << shape.name << " sparse";

    const std::vector<std::int32_t> positions = PositionsAround(shape.length / 4);
    const std::vector<RequestOutcome> expected = RecordByRecordOutcomes(shape, positions);
    for (std::size_t k = 0; k < positions.size(); ++k) {
        SCOPED_TRACE("position " + std::to_string(positions[k]));
        const std::size_t descriptorsBefore = OpenDescriptorCount();

        const RequestOutcome outcome = RunRequest(*path, std::to_string(positions[k]));

        // A wrong count stops the file here: with it the larger positions would be read one record
        // at a time, for many minutes.
        ASSERT_EQ(outcome.events, expected[k].events);
        EXPECT_EQ(outcome.failure, expected[k].failure);
        EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore) << "a descriptor was left open";
        EXPECT_FALSE(FileIsLockedAgainstWriters(*path)) << "a lock was left on the file";
    }
}

INSTANTIATE_TEST_SUITE_P(Shape, ReadNumbersDifferential, testing::ValuesIn(Shapes()),
                         [](const auto& info) { return info.param.name; });

} // namespace
