#include "TGIFImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Larger pictures are refused before any pixel memory is taken for them.
constexpr long MaxPixels = 16L * 1024 * 1024;

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error("TGIFImage: " + what);
}

// giflib pulls the stream through this reader, which never reads past the end.
struct MemoryReader {
    std::span<const std::uint8_t> data;
    std::size_t position = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* bytes, int wanted)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    if (wanted <= 0)
        return 0;
    const std::size_t count = std::min(std::size_t(wanted), reader->data.size() - reader->position);
    std::memcpy(bytes, reader->data.data() + reader->position, count);
    reader->position += count;
    return int(count);
}

struct CloseGif {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, CloseGif>;

// giflib has no message for some failures: a stream cut short can leave the
// error code unset, and GifErrorString() gives null for it.
std::string gifReason(int code)
{
    const char* reason = GifErrorString(code);
    return reason ? reason : "the GIF stream is cut short or malformed";
}

[[noreturn]] void failDecoding(const GifFileType* gif, const char* what)
{
    fail(std::string(what) + ": " + gifReason(gif->Error));
}

QRgb colourOf(const ColorMapObject& map, int index)
{
    const GifColorType& c = map.Colors[index];
    return qRgb(c.Red, c.Green, c.Blue);
}

// Reads the raster of the image whose descriptor was just read and paints it
// onto the screen, clipped to the screen.
void paintImage(GifFileType* gif, QImage& screen)
{
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount <= 0)
        fail("the GIF stream has neither a global nor a local colour table");
    if (desc.Width <= 0 || desc.Height <= 0)
        fail("the GIF image is empty");

    // The colour of every pixel value, looked up once rather than per pixel.
    std::array<QRgb, 256> colours{};
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
        colours[std::size_t(i)] = colourOf(*map, i);

    // The part of each row that lies on the screen: [firstX, endX).
    const int width = desc.Width;
    const int left = desc.Left;
    const int firstX = std::clamp(-left, 0, width);
    const int endX = std::clamp(screen.width() - left, firstX, width);

    static constexpr int InterlacedStart[] = {0, 4, 2, 1};
    static constexpr int InterlacedStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    const GifPixelType* const in = row.data();
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? InterlacedStart[pass] : 0;
        const int step = desc.Interlace ? InterlacedStep[pass] : 1;
        for (int y = start; y < desc.Height; y += step) {
            if (DGifGetLine(gif, row.data(), width) == GIF_ERROR)
                failDecoding(gif, "cannot decode the GIF image data");
            // Every value of the row is checked against the table, those on
            // the screen in the same pass that paints them. No value is higher
            // than the values' bits together, which stay below a table of 2^n
            // entries (as GIF's are) exactly when every value does: only
            // otherwise is the highest value looked for.
            const int screenY = desc.Top + y;
            const bool onScreen = screenY >= 0 && screenY < screen.height();
            const int paintFrom = onScreen ? firstX : width;
            const int paintTo = onScreen ? endX : width;
            GifPixelType bits = 0;
            for (int x = 0; x < paintFrom; ++x)
                bits |= in[x];
            if (paintFrom < paintTo) {
                QRgb* const out = reinterpret_cast<QRgb*>(screen.scanLine(screenY));
                for (int x = paintFrom; x < paintTo; ++x) {
                    const GifPixelType value = in[x];
                    bits |= value;
                    out[left + x] = colours[value];
                }
            }
            for (int x = paintTo; x < width; ++x)
                bits |= in[x];
            if (bits < map->ColorCount)
                continue;
            if (const GifPixelType highest = *std::max_element(row.begin(), row.end()); highest >= map->ColorCount)
                fail("pixel value " + std::to_string(highest) + " lies outside the colour table of " +
                     std::to_string(map->ColorCount) + " entries");
        }
    }
}

// Passes over an image after the first: its data must still be well formed.
void skipImage(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
        failDecoding(gif, "cannot read the GIF image data");
    while (block)
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
            failDecoding(gif, "cannot read the GIF image data");
}

void skipExtension(GifFileType* gif)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
        failDecoding(gif, "cannot read a GIF extension block");
    while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            failDecoding(gif, "cannot read a GIF extension block");
}

} // namespace

TGIFImage TGIFImage::fromStream(std::span<const std::uint8_t> data)
{
    MemoryReader reader{data};
    int error = 0;
    GifHandle gif(DGifOpen(&reader, readFromMemory, &error));
    if (!gif)
        fail("not a GIF stream: " + gifReason(error));
    if (gif->SWidth <= 0 || gif->SHeight <= 0)
        fail("the GIF logical screen is empty");
    if (long(gif->SWidth) * long(gif->SHeight) > MaxPixels)
        fail("the GIF logical screen of " + std::to_string(gif->SWidth) + " x " + std::to_string(gif->SHeight) +
             " pixels is too large");

    QImage screen(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    if (screen.isNull())
        fail("no memory for the picture");
    const ColorMapObject* global = gif->SColorMap;
    const bool backgroundKnown = global && gif->SBackGroundColor < global->ColorCount;
    screen.fill(backgroundKnown ? colourOf(*global, gif->SBackGroundColor) : qRgb(0, 0, 0));

    bool painted = false;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            failDecoding(gif.get(), painted ? "the GIF stream does not end with its trailer"
                                            : "the GIF stream ends before its image");
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            skipExtension(gif.get());
            continue;
        }
        // Image descriptor.
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            failDecoding(gif.get(), "cannot read the GIF image descriptor");
        if (painted) {
            skipImage(gif.get());
        } else {
            paintImage(gif.get(), screen);
            painted = true;
        }
    }
    if (!painted)
        fail("the GIF stream holds no image");
    return TGIFImage(std::move(screen));
}
