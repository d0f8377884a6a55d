#pragma once
// The GIF picture class: decodes the GIF stream that a picture pane's stored
// record (PictureRecord.h) carries under the class name "TGIFImage" into an
// image. Only the first image of the stream is shown.

#include <QImage>

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

class TGIFImage {
public:
    static constexpr std::string_view Class = "TGIFImage";

    // Decodes a bare GIF stream; throws std::runtime_error if it cannot be decoded.
    static TGIFImage fromStream(std::span<const std::uint8_t> gif);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage& image() const { return image_; }

private:
    explicit TGIFImage(QImage image) : image_(std::move(image)) {}

    QImage image_; // Format_RGB32, the size of the GIF's logical screen
};
