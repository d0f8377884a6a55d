#pragma once
// The stored picture record of a picture pane: 1 byte class-name length, the
// class name (the picture class that reads the rest, "TGIFImage" for GIFs), a
// 4-byte little-endian data length, then exactly that many bytes of data.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct PictureRecord {
    std::string_view className;
    std::span<const std::uint8_t> data; // views into the record
};

// Splits a record into its class name and data; throws std::runtime_error
// naming the fault when the record is malformed.
PictureRecord readPictureRecord(std::span<const std::uint8_t> record);

// The record that carries data for the given picture class.
std::vector<std::uint8_t> makePictureRecord(std::string_view className, std::span<const std::uint8_t> data);
