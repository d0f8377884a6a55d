/*
 * Reads and writes a picture record, whose layout is one length byte, the class name, a four-byte
 * little-endian data length and then the data. The reader checks each part against the record's
 * size before using it and names the first fault it finds; the writer produces the same layout, so
 * its output reads back as the same name and data.
 */
#include "PictureRecord.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t StreamLengthSize = 4;

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

} // namespace

PictureRecord readPictureRecord(std::span<const std::uint8_t> record)
{
    if (record.empty())
        fail("the picture record is empty");
    const std::size_t nameLength = record[0];
    // For "TGIFImage" the header is 1 + 9 + 4 = 14 bytes, so a 114-byte record must declare 100
    // bytes of data.
    const std::size_t headerSize = 1 + nameLength + StreamLengthSize;
    if (nameLength == 0)
        fail("the picture record's class name is empty");
    // Cut to the bytes present, so a too-short record can still be named in the message below
    // without reading past its end.
    const std::string_view className(reinterpret_cast<const char*>(record.data() + 1),
                                     std::min(nameLength, record.size() - 1));
    if (record.size() < headerSize)
        fail("the picture record of class '" + std::string(className) + "' ends inside its header (" +
             std::to_string(record.size()) + " of " + std::to_string(headerSize) + " bytes)");
    std::uint64_t length = 0;
    // Least significant byte first: 10 00 00 00 gives 16.
    for (std::size_t i = 0; i < StreamLengthSize; ++i)
        length |= std::uint64_t(record[1 + nameLength + i]) << (8 * i);
    const std::uint64_t available = record.size() - headerSize;
    if (length > available)
        fail("the picture record's data length " + std::to_string(length) + " runs past its end (" +
             std::to_string(available) + " bytes follow the header)");
    // The record must end exactly where its data does; trailing bytes are refused as well as
    // missing ones.
    if (length < available)
        fail("the picture record has " + std::to_string(available - length) + " bytes left over after its " +
             std::to_string(length) + " bytes of data");
    // Both parts point into the caller's buffer, which must outlive the result.
    return {className, record.subspan(headerSize)};
}

std::vector<std::uint8_t> makePictureRecord(std::string_view className, std::span<const std::uint8_t> data)
{
    // The limits follow from the header: the name's length has one byte and the data's length
    // four.
    if (className.empty() || className.size() > 255)
        throw std::invalid_argument("a picture class name takes 1 to 255 bytes");
    if (data.size() > 0xFFFFFFFFu)
        throw std::invalid_argument("picture data over 4 GiB cannot be stored");
    std::vector<std::uint8_t> record;
    record.reserve(1 + className.size() + StreamLengthSize + data.size());
    record.push_back(static_cast<std::uint8_t>(className.size()));
    record.insert(record.end(), className.begin(), className.end());
    const auto length = static_cast<std::uint32_t>(data.size());
    for (std::size_t i = 0; i < StreamLengthSize; ++i)
        record.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    record.insert(record.end(), data.begin(), data.end());
    return record;
}
