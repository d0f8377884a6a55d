#pragma once
// The GIF picture class: reads a picture pane's stored picture record and
// decodes its GIF stream into an image.
//
// A stored picture record is: 1 byte class-name length (9), the 9 bytes
// "TGIFImage", a 4-byte little-endian stream length, then exactly that many
// bytes of GIF stream. Only the first image of the stream is shown.

#include <QImage>

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class TGIFImage {
public:
    static constexpr std::string_view Class = "TGIFImage";

    // Decodes a stored picture record; throws std::runtime_error on any malformed input.
    static TGIFImage fromRecord(std::span<const std::uint8_t> record);
    // Decodes a bare GIF stream; throws std::runtime_error if it cannot be decoded.
    static TGIFImage fromStream(std::span<const std::uint8_t> gif);
    // The stored picture record that carries the given GIF stream.
    static std::vector<std::uint8_t> toRecord(std::span<const std::uint8_t> gif);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage& image() const { return image_; }

private:
    explicit TGIFImage(QImage image) : image_(std::move(image)) {}

    QImage image_; // Format_RGB32, the size of the GIF's logical screen
};
