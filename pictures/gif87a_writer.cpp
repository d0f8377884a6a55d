// Turns a rendered page (PNG) into the GIF87a stream the window carries:
// one global 256-entry table, one full-size image at 0,0, not interlaced,
// LZW minimum code size 8, no extension blocks.
//
//   gif87a_writer page.png page.gif
//
// The pages are flat-coloured drawings, so the palette keeps every large flat
// colour exactly (the white patch must stay #FFFFFF) and spends the remaining
// entries on the anti-aliased edges; pixels map to their nearest entry without
// dithering, which keeps the fills clean. Everything here is deterministic, so
// the same PNG always gives the same bytes.

#include <gif_lib.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The GIF colour table always holds exactly this many entries, since every index written is one
// byte (0 to 255) and encode reads palette[0] to palette[255].
constexpr int PaletteSize = 256;
// A colour covering at least this many pixels is a fill, kept exactly.
constexpr std::uint64_t FlatColourPixels = 48;
// At most this many entries go to exact fills; the rest cover the edges.
constexpr std::size_t MaxFlatColours = 160;

using Rgb = std::uint32_t; // 0x00RRGGBB

// Channel getters for the 0x00RRGGBB layout of Rgb: for 0x12AB34 they give 0x12, 0xAB and 0x34.
int red(Rgb c)
{
    return int(c >> 16) & 0xFF;
}
int green(Rgb c)
{
    return int(c >> 8) & 0xFF;
}
int blue(Rgb c)
{
    return int(c) & 0xFF;
}

// One distinct page colour and how many pixels carry it; the count weights both the median cut's
// choice of box and each group's mean.
struct ColourCount {
    Rgb colour;
    std::uint64_t count;
};

// Returns a weighted squared distance, never negative; the largest, black against white, is (3 + 4
// + 2) x 255 x 255 = 585225, well inside an int.
int distance2(Rgb a, Rgb b)
{
    const int dr = red(a) - red(b), dg = green(a) - green(b), db = blue(a) - blue(b);
    // Weighted towards green, where the eye tells shades apart best.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Exact colours of the page with their pixel counts, in colour order.
std::vector<ColourCount> histogram(const QImage& image)
{
    // A std::map keyed by colour, so the vector built below comes out in ascending colour order
    // whatever the pixel order; the mask drops the alpha byte.
    std::map<Rgb, std::uint64_t> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[line[x] & 0xFFFFFFu];
    }
    std::vector<ColourCount> result;
    for (const auto& [colour, count] : counts)
        result.push_back({colour, count});
    return result;
}

// Median cut of the given colours into at most `boxes` groups; returns each
// group's pixel-weighted mean.
std::vector<Rgb> medianCut(std::vector<ColourCount> colours, std::size_t boxes)
{
    // A half-open range [begin, end) of colours; the boxes always partition the vector, so sorting
    // one box's range never disturbs another's.
    struct Box {
        std::size_t begin, end;
    };
    // Returns the widest channel's range and sets channel to it (0 red, 1 green, 2 blue); on a tie
    // the strict comparison keeps the earlier channel.
    auto spread = [&](const Box& box, int& channel) {
        std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
        for (std::size_t i = box.begin; i < box.end; ++i) {
            const std::array<int, 3> c{red(colours[i].colour), green(colours[i].colour), blue(colours[i].colour)};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], c[k]);
                hi[k] = std::max(hi[k], c[k]);
            }
        }
        channel = 0;
        for (int k = 1; k < 3; ++k)
            if (hi[k] - lo[k] > hi[channel] - lo[channel])
                channel = k;
        return hi[channel] - lo[channel];
    };
    // Maps the same channel numbers to shifts 16, 8 and 0, so the sort below orders by the channel
    // spread chose.
    auto channelOf = [](Rgb c, int channel) { return int(c >> (16 - 8 * channel)) & 0xFF; };

    std::vector<Box> list;
    // With no colours there are no boxes, the loop finds nothing to split, and an empty list of
    // means comes back.
    if (!colours.empty())
        list.push_back({0, colours.size()});
    while (list.size() < boxes) {
        // Split the box whose widest channel, weighted by its pixels, is largest.
        std::size_t best = list.size();
        double bestScore = 0;
        int bestChannel = 0;
        for (std::size_t b = 0; b < list.size(); ++b) {
            // A box of one colour cannot be split.
            if (list[b].end - list[b].begin < 2)
                continue;
            int channel = 0;
            const int range = spread(list[b], channel);
            std::uint64_t pixels = 0;
            for (std::size_t i = list[b].begin; i < list[b].end; ++i)
                pixels += colours[i].count;
            // Range squared times pixels: a box spanning 10 levels over 100 pixels scores 10000
            // and beats one spanning 2 levels over 1000 pixels (4000); the strict comparison gives
            // a tie to the earlier box.
            const double score = double(range) * double(range) * double(pixels);
            if (score > bestScore) {
                bestScore = score;
                best = b;
                bestChannel = channel;
            }
        }
        // Nothing left to split, so fewer than `boxes` groups come back.
        if (best == list.size())
            break;
        Box box = list[best];
        // Stable, so colours equal in the chosen channel keep their earlier order and the cut,
        // hence the palette, is the same on every run.
        std::stable_sort(colours.begin() + long(box.begin), colours.begin() + long(box.end),
                         [&](const ColourCount& a, const ColourCount& b) {
                             return channelOf(a.colour, bestChannel) < channelOf(b.colour, bestChannel);
                         });
        std::uint64_t total = 0, half = 0;
        for (std::size_t i = box.begin; i < box.end; ++i)
            total += colours[i].count;
        // Walks the counts until at least half the box's pixels lie before the cut; i + 1 < end
        // keeps at least one colour on each side. Counts 8, 1, 1 (total 10) cut after the first;
        // counts 1, 1, 8 cut after the second.
        std::size_t cut = box.begin + 1;
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            half += colours[i].count;
            cut = i + 1;
            if (2 * half >= total)
                break;
        }
        list[best] = {box.begin, cut};
        list.push_back({cut, box.end});
    }

    std::vector<Rgb> means;
    for (const Box& box : list) {
        // Every box is non-empty and each count is at least 1, so n is never zero.
        double r = 0, g = 0, b = 0, n = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            const double w = double(colours[i].count);
            r += w * red(colours[i].colour);
            g += w * green(colours[i].colour);
            b += w * blue(colours[i].colour);
            n += w;
        }
        means.push_back((Rgb(std::lround(r / n)) << 16) | (Rgb(std::lround(g / n)) << 8) | Rgb(std::lround(b / n)));
    }
    return means;
}

// Needs a non-empty palette; stops as soon as an exact match is found, and on equal distances
// keeps the lowest index.
std::size_t nearest(const std::vector<Rgb>& palette, Rgb colour)
{
    std::size_t best = 0;
    int bestDistance = distance2(palette[0], colour);
    for (std::size_t i = 1; i < palette.size() && bestDistance > 0; ++i) {
        const int d = distance2(palette[i], colour);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// The 256 entries: the page's flat fills exactly, then median-cut means of
// the other colours, sorted and padded with black to a full table.
std::vector<Rgb> choosePalette(const std::vector<ColourCount>& colours)
{
    // With 256 colours or fewer every colour gets its own entry, so each pixel maps back to itself
    // exactly.
    std::vector<Rgb> palette;
    if (colours.size() <= PaletteSize) {
        for (const ColourCount& c : colours)
            palette.push_back(c.colour);
    } else {
        // Most pixels first; stable, so equal counts stay in colour order.
        std::vector<ColourCount> byCount = colours;
        std::stable_sort(byCount.begin(), byCount.end(),
                         [](const ColourCount& a, const ColourCount& b) { return a.count > b.count; });
        std::vector<ColourCount> rest;
        for (const ColourCount& c : byCount) {
            // Counts only fall from here on, so the fills are the most used colours of at least 48
            // pixels, at most 160 of them; any further large fills go to the median cut with the
            // edges.
            if (c.count >= FlatColourPixels && palette.size() < MaxFlatColours)
                palette.push_back(c.colour);
            else
                rest.push_back(c);
        }
        // Back into colour order, so the median cut's input does not depend on the count sort.
        std::sort(rest.begin(), rest.end(),
                  [](const ColourCount& a, const ColourCount& b) { return a.colour < b.colour; });
        // At least 96 entries remain for the median cut, since at most 160 were taken.
        for (Rgb mean : medianCut(rest, PaletteSize - palette.size()))
            palette.push_back(mean);
    }
    // A median-cut mean can land on a fill or on another mean; removing the duplicate frees an
    // entry, which the padding below fills with black.
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    // The padding comes after the sorted colours; where black is also a real colour, nearest
    // returns its first, lower index.
    while (palette.size() < PaletteSize)
        palette.push_back(0);
    return palette;
}

// giflib's output callback: gif->UserData is the vector handed to EGifOpen, and returning length
// reports every byte as written.
int appendToBuffer(GifFileType* gif, const GifByteType* bytes, int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// indices holds one palette index per pixel, rows top to bottom, and must have width x height
// entries.
std::vector<std::uint8_t> encode(const QImage& image, const std::vector<Rgb>& palette,
                                 const std::vector<std::uint8_t>& indices)
{
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToBuffer, &error);
    if (!gif)
        throw std::runtime_error(std::string("cannot start GIF stream: ") + GifErrorString(error));
    EGifSetGifVersion(gif, false); // GIF87a: the stream has no extension blocks

    std::array<GifColorType, PaletteSize> colours{};
    for (int i = 0; i < PaletteSize; ++i)
        colours[std::size_t(i)] = {GifByteType(red(palette[std::size_t(i)])),
                                   GifByteType(green(palette[std::size_t(i)])),
                                   GifByteType(blue(palette[std::size_t(i)]))};
    ColorMapObject* map = GifMakeMapObject(PaletteSize, colours.data());

    // Builds the message from gif->Error first, since the handle is closed right after; it frees
    // the table and ends the stream before throwing.
    auto fail = [&](const char* what) {
        const std::string message = std::string(what) + ": " + GifErrorString(gif->Error);
        GifFreeMapObject(map);
        EGifCloseFile(gif, nullptr);
        throw std::runtime_error(message);
    };
    if (!map)
        fail("cannot make colour table");
    // Colour resolution 8 bits, background index 0, and the 256-entry global table.
    if (EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_ERROR)
        fail("cannot write screen descriptor");
    // No local table, so the image uses the global one.
    if (EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_ERROR)
        fail("cannot write image descriptor");
    // A writable copy of each row, because EGifPutLine takes a non-const pointer while indices is
    // const.
    std::vector<GifPixelType> row(std::size_t(image.width()));
    for (int y = 0; y < image.height(); ++y) {
        std::copy_n(indices.begin() + long(y) * image.width(), image.width(), row.begin());
        if (EGifPutLine(gif, row.data(), image.width()) == GIF_ERROR)
            fail("cannot write image data");
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        throw std::runtime_error(std::string("cannot finish GIF stream: ") + GifErrorString(error));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: gif87a_writer page.png page.gif\n";
        return 2;
    }
    try {
        QImage page(QString::fromLocal8Bit(argv[1]));
        if (page.isNull())
            throw std::runtime_error(std::string("cannot read ") + argv[1]);
        // A GIF's logical screen stores width and height in 16 bits, so 65535 is the largest
        // either can be.
        if (page.width() > 0xFFFF || page.height() > 0xFFFF)
            throw std::runtime_error("page too large for a GIF logical screen");
        // RGB32 stores each pixel as a 32-bit QRgb, as histogram and the loop below read it.
        page = page.convertToFormat(QImage::Format_RGB32);

        const std::vector<Rgb> palette = choosePalette(histogram(page));
        // Caches each distinct colour's index, so the 256-entry scan runs once per colour rather
        // than once per pixel: a 1000 x 1000 page with 3000 colours scans 3000 times, not a
        // million.
        std::map<Rgb, std::uint8_t> lookup;
        std::vector<std::uint8_t> indices;
        indices.reserve(std::size_t(page.width()) * std::size_t(page.height()));
        for (int y = 0; y < page.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            for (int x = 0; x < page.width(); ++x) {
                const Rgb colour = line[x] & 0xFFFFFFu;
                auto [it, fresh] = lookup.try_emplace(colour, 0);
                if (fresh)
                    it->second = std::uint8_t(nearest(palette, colour));
                indices.push_back(it->second);
            }
        }

        const std::vector<std::uint8_t> gif = encode(page, palette, indices);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(gif.data()), std::streamsize(gif.size()));
        // Flushing surfaces a failed open or write, which exits with 1, as a read failure does; a
        // wrong argument count exits with 2.
        if (!out.flush())
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
        std::cout << argv[2] << ": " << page.width() << " x " << page.height() << ", " << gif.size() << " bytes\n";
    } catch (const std::exception& e) {
        std::cerr << "gif87a_writer: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
