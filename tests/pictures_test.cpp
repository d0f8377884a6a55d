// The two forest pages (pictures/left.gif, right.gif), their name tags, the
// tool that makes them and the GIF picture class that reads them.

#include "AnswerKey.h"
#include "PictureRecord.h"
#include "TGIFImage.h"
#include "TImage.h"

#include "described_window.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Every page, SVG and tag table these tests open is found under this directory, built from the
// source-directory macro that the build must define when it compiles this file.
const fs::path PicturesDir = fs::path(FRONDIVIA_SOURCE_DIR) / "pictures";

// Reads in binary mode so GIF bytes pass through unchanged. A file that cannot be opened throws
// and names its path, rather than giving an empty vector that later comparisons would report less
// clearly.
Bytes readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    // The default-constructed iterator is the end of the stream, so the vector takes every byte up
    // to the end of the file.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// ---------------------------------------------------------------------------
// Where the pictures sit in the window.

struct Rect {
    // Window or picture pixels, depending on the caller. right() and bottom() are exclusive: left
    // 10 with width 5 covers columns 10 to 14 and gives right 15.
    int left, top, width, height;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

// A picture pane shows its whole picture stretched over its rectangle.
struct Pane {
    std::string page; // "left" or "right": the picture file it shows, without ".gif"
    Rect window;      // the pane in the window
    // The decoded picture's size, which maps window coordinates onto picture pixels.
    int pictureWidth, pictureHeight;
};

// Copies the described control's position and size unchanged, in window pixels.
Rect windowRect(const ControlSpec& part)
{
    return {part.left, part.top, part.width, part.height};
}

// Edges may coincide, so a rectangle equal to `outer` counts as within it.
bool within(const Rect& inner, const Rect& outer)
{
    return inner.left >= outer.left && inner.right() <= outer.right() && inner.top >= outer.top &&
           inner.bottom() <= outer.bottom();
}

// The comparisons are strict, so two rectangles that only touch along an edge (a.right() ==
// b.left) do not meet.
bool meets(const Rect& a, const Rect& b)
{
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// The panes as the program carries them: each one's page is the committed
// picture whose GIF stream its description holds.
std::vector<Pane> describedPanes()
{
    std::vector<Pane> panes;
    for (const ControlSpec& part : describedWindow().controls) {
        // Only image controls that carry picture data become panes; other controls and empty
        // images are skipped.
        const auto* image = std::get_if<ImageSpec>(&part.kind);
        if (!image || image->pictureData.empty())
            continue;
        // The record gives the raw GIF stream, which is compared with the committed files. Loading
        // the same bytes into a TPicture gives the decoded size the pane stores.
        const PictureRecord record = readPictureRecord(image->pictureData);
        TPicture picture;
        picture.LoadFromRecord(image->pictureData);
        Pane pane{"", windowRect(part), picture.image().width(), picture.image().height()};
        // Each committed page is compared byte for byte with the whole stream. If both pages
        // matched, the later one, "right", would be kept.
        for (const char* page : {"left", "right"}) {
            const Bytes gif = readFile(PicturesDir / (std::string(page) + ".gif"));
            if (std::equal(gif.begin(), gif.end(), record.data.begin(), record.data.end()))
                pane.page = page;
        }
        // A stream equal to neither committed file throws, so a description that is out of date
        // fails every test that asks for the panes.
        if (pane.page.empty())
            throw std::runtime_error(part.name + " shows no committed page");
        panes.push_back(pane);
    }
    return panes;
}

const std::vector<Pane>& panes()
{
    // The static is built on the first call and shared by every later test. If describedPanes
    // throws, the static stays unbuilt and the next call tries again.
    static const std::vector<Pane> described = describedPanes();
    return described;
}

struct Box {
    std::string name;
    Rect window;
};

// The answer boxes in the window.
const std::vector<Box>& boxes()
{
    // Built once, in the answer key's order. Each box's rectangle comes from the described part
    // that has the box's name.
    static const std::vector<Box> described = [] {
        std::vector<Box> b;
        for (const auto& row : frondivia::AnswerKey)
            b.push_back({std::string(row.box), windowRect(describedPart(row.box))});
        return b;
    }();
    return described;
}

// A linear search that returns null for any name that is not a box, such as "signpost". Callers
// use that null to skip the signpost's tag. The pointer refers into the static vector, so it stays
// valid.
const Box* boxNamed(const std::string& name)
{
    for (const Box& box : boxes())
        if (box.name == name)
            return &box;
    return nullptr;
}

// The word list label paints over both panes from its top row down.
int wordListTop()
{
    // Only the label's top row is used: the signpost test needs the signpost tag to end above it.
    return describedPart("Label7").top;
}

// The white patch of the left page, in picture pixels (right and bottom exclusive).
const Rect WhitePatch{24, 70, 155, 131};

// Whether picture rectangle `r` (right/bottom exclusive) lies within the
// picture area that window rectangle `w` covers, compared exactly in
// integers: picture x = (window x - pane left) * picture width / pane width.
bool pictureRectWithin(const Pane& pane, const Rect& r, const Rect& w)
{
    // The mapping is cross-multiplied, so no division rounds. For example, with a pane at window
    // left 10 and width 160 showing a 320-wide picture, window x 30 maps to picture x
    // (30-10)*320/160 = 40. A tag left of 40 passes, because 40*160 = 6400 >= 20*320 = 6400.
    // Products are taken in long.
    const long pw = pane.window.width, ph = pane.window.height;
    const long sx = pane.pictureWidth, sy = pane.pictureHeight;
    return r.left * pw >= (w.left - pane.window.left) * sx && r.right() * pw <= (w.right() - pane.window.left) * sx &&
           r.top * ph >= (w.top - pane.window.top) * sy && r.bottom() * ph <= (w.bottom() - pane.window.top) * sy;
}

// Same mapping as pictureRectWithin, but strict. A tag whose edge lands exactly on the mapped
// border of the window rectangle does not meet it.
bool pictureRectMeets(const Pane& pane, const Rect& r, const Rect& w)
{
    const long pw = pane.window.width, ph = pane.window.height;
    const long sx = pane.pictureWidth, sy = pane.pictureHeight;
    return r.right() * pw > (w.left - pane.window.left) * sx && r.left * pw < (w.right() - pane.window.left) * sx &&
           r.bottom() * ph > (w.top - pane.window.top) * sy && r.top * ph < (w.bottom() - pane.window.top) * sy;
}

// ---------------------------------------------------------------------------
// pictures/tags.csv: one printed name tag a row.

struct Tag {
    std::string name; // the box that hides it, or "signpost"
    std::string page;
    // Stored as width and height; readTags converts them from the table's exclusive right and
    // bottom columns.
    Rect rect; // picture pixels
    std::string word;
};

// The header must match exactly. Blank lines are skipped. Each row needs exactly seven
// comma-separated fields, and std::stoi throws on a coordinate that is not a number.
std::vector<Tag> readTags()
{
    std::ifstream in(PicturesDir / "tags.csv");
    if (!in)
        throw std::runtime_error("cannot open tags.csv");
    std::string line;
    std::getline(in, line);
    if (line != "tag,page,left,top,right,bottom,word")
        throw std::runtime_error("unexpected tags.csv header: " + line);
    std::vector<Tag> tags;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::vector<std::string> fields;
        std::stringstream row(line);
        // Splitting on commas means a word that contains a comma gives more than seven fields. A
        // row ending in a comma (an empty word) gives only six, because getline yields no final
        // empty field. Both rows throw.
        for (std::string field; std::getline(row, field, ',');)
            fields.push_back(field);
        if (fields.size() != 7)
            throw std::runtime_error("tags.csv row without 7 fields: " + line);
        // For example, left 24, top 70, right 179 and bottom 201 become width 155 and height 131.
        const int left = std::stoi(fields[2]), top = std::stoi(fields[3]);
        tags.push_back(
            {fields[0], fields[1], {left, top, std::stoi(fields[4]) - left, std::stoi(fields[5]) - top}, fields[6]});
    }
    return tags;
}

// Throws when no described pane shows the page, such as a tag row naming a page not in the window.
const Pane& paneOf(const std::string& page)
{
    for (const Pane& pane : panes())
        if (pane.page == page)
            return pane;
    throw std::runtime_error("no pane shows the page " + page);
}

// ---------------------------------------------------------------------------
// The GIF87a layout the pictures must have, written out byte by byte where it
// is fixed: "GIF87a", the page's size, a global table of 256 colours (flags
// 0xF7: a table, 8 bits of colour, not sorted, 2^8 entries), no background
// index or aspect; then one image at 0,0 of the page's size with no local table,
// not interlaced, 8-bit codes; no extension; the trailer right after the data.

Bytes littleEndian(int width, int height)
{
    // GIF stores 16-bit sizes low byte first: 320 becomes 0x40, 0x01, and 474 (0x1DA) becomes
    // 0xDA, 0x01.
    return {std::uint8_t(width & 0xFF), std::uint8_t(width >> 8), std::uint8_t(height & 0xFF),
            std::uint8_t(height >> 8)};
}

Bytes gif87aHeader(int width, int height)
{
    // Six signature bytes plus the four size bytes plus the three appended below make the 13 bytes
    // the layout test compares.
    Bytes header{'G', 'I', 'F', '8', '7', 'a'};
    const Bytes size = littleEndian(width, height);
    header.insert(header.end(), size.begin(), size.end());
    header.insert(header.end(), {0xF7, 0x00, 0x00});
    return header;
}

Bytes imageDescriptor(int width, int height)
{
    // The separator, then left and top as two zero 16-bit pairs; with the size, flags and code
    // size this makes 11 bytes.
    Bytes descriptor{0x2C, 0, 0, 0, 0};
    const Bytes size = littleEndian(width, height);
    descriptor.insert(descriptor.end(), size.begin(), size.end());
    descriptor.insert(descriptor.end(), {0x00, 0x08}); // image flags, LZW minimum code size
    return descriptor;
}

// What giflib, an independent reader, makes of a stream: its version, images and extensions.
struct GiflibView {
    // The defaults stay in place when giflib cannot read the whole stream: an empty version and
    // zero counts, which all fail the layout test's expectations.
    std::string version;
    int images = 0;
    int extensions = 0;
    int colours = 0;
};

GiflibView readWithGiflib(const Bytes& gif)
{
    // A read cursor over the bytes; giflib hands it back to the callback through UserData.
    struct Source {
        const Bytes* bytes;
        std::size_t at = 0;
    } source{&gif};
    int error = 0;
    GifFileType* file = DGifOpen(
        &source,
        [](GifFileType* f, GifByteType* out, int n) {
            auto* from = static_cast<Source*>(f->UserData);
            // Clamped to the bytes left, so a request past the end returns fewer bytes instead of
            // reading beyond the vector, and `at` never passes its size.
            const std::size_t count = std::min(std::size_t(n), from->bytes->size() - from->at);
            std::copy_n(from->bytes->begin() + std::ptrdiff_t(from->at), count, out);
            from->at += count;
            return int(count);
        },
        &error);
    // DGifOpen already reads the screen header. Null means even that could not be read.
    if (!file)
        throw std::runtime_error("giflib cannot open the stream");
    GiflibView view;
    // The view is filled only when giflib decodes the whole stream. On failure it keeps its
    // defaults, but the file is still closed below.
    if (DGifSlurp(file) == GIF_OK) {
        view.version = DGifGetGifVersion(file);
        view.images = file->ImageCount;
        // Extension blocks are counted both at file level and within each saved image, so an
        // extension anywhere in the stream makes the count non-zero.
        view.extensions = file->ExtensionBlockCount;
        for (int i = 0; i < file->ImageCount; ++i)
            view.extensions += file->SavedImages[i].ExtensionBlockCount;
        // Only the global colour table counts; a stream without one reports zero.
        view.colours = file->SColorMap ? file->SColorMap->ColorCount : 0;
    }
    DGifCloseFile(file, &error);
    return view;
}

struct Page {
    const char* file;
    int width, height;
};
// The size each committed page must have, which both the header check and the decode check compare
// against.
const Page Pages[] = {{"left.gif", 320, 474}, {"right.gif", 320, 470}};
// Lets googletest print a parameter as its file name in test output.
void PrintTo(const Page& page, std::ostream* os)
{
    *os << page.file;
}

class CommittedPicture : public testing::TestWithParam<Page> {};

TEST_P(CommittedPicture, HasExactlyTheGif87aLayout)
{
    const Page page = GetParam();
    const Bytes gif = readFile(PicturesDir / page.file);
    // The image descriptor follows the 13-byte header and 256 three-byte colours: 13 + 768 = 781.
    constexpr std::size_t descriptorAt = 13 + 256 * 3;
    // Strictly greater, so the descriptor's 11 bytes are in range and at least one byte of image
    // data follows.
    ASSERT_GT(gif.size(), descriptorAt + 11);
    EXPECT_EQ(Bytes(gif.begin(), gif.begin() + 13), gif87aHeader(page.width, page.height));
    EXPECT_EQ(Bytes(gif.begin() + descriptorAt, gif.begin() + descriptorAt + 11),
              imageDescriptor(page.width, page.height));
    // The image data's sub-blocks, then their terminator, then the trailer, and nothing after it.
    std::size_t at = descriptorAt + 11;
    // The descriptor's last byte is the LZW code size, so `at` starts on the first sub-block's
    // length byte. Each step skips that length plus the length byte itself, stopping on the
    // zero-length terminator.
    while (at < gif.size() && gif[at] != 0)
        at += std::size_t(gif[at]) + 1;
    // The terminator sits at `at` and the trailer at at + 1. With a terminator at 5000, for
    // example, the file must be exactly 5002 bytes long.
    EXPECT_EQ(at + 2, gif.size()) << "the image data ends at " << at;
    EXPECT_EQ(gif.back(), 0x3B) << "the trailer";

    // A second check by giflib, independent of the byte walk above.
    const GiflibView giflib = readWithGiflib(gif);
    EXPECT_EQ(giflib.version, "GIF87a");
    EXPECT_EQ(giflib.images, 1);
    EXPECT_EQ(giflib.extensions, 0);
    EXPECT_EQ(giflib.colours, 256);
}

TEST_P(CommittedPicture, DecodesToItsPageSizeAsQtReadsIt)
{
    const Page page = GetParam();
    // Decodes with the program's own class. The sizes are checked before the Qt comparison, so a
    // page that is the wrong size stops the test first.
    const TGIFImage picture = TGIFImage::fromStream(readFile(PicturesDir / page.file));
    ASSERT_EQ(picture.Width(), page.width);
    ASSERT_EQ(picture.Height(), page.height);
    // Skips rather than fails when this Qt build has no GIF plugin.
    if (!QImageReader::supportedImageFormats().contains("gif"))
        GTEST_SKIP() << "Qt has no GIF reader here to compare with";
    // Converted to RGB32 so both images hold opaque colours that compare pixel for pixel.
    const QImage reference =
        QImage(QString::fromStdString((PicturesDir / page.file).string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), picture.image().size());
    // Counting the differing pixels, instead of stopping at the first, reports how much of the
    // page disagrees.
    int differing = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            differing += reference.pixel(x, y) != picture.image().pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// Test names must be alphanumeric, so the name is cut at the dot: "left.gif" becomes "left".
INSTANTIATE_TEST_SUITE_P(Pages, CommittedPicture, testing::ValuesIn(Pages),
                         [](const testing::TestParamInfo<Page>& info) {
                             return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
                         });

// ---------------------------------------------------------------------------
// The name tags.

TEST(PictureLayout, EachPageIsShownByOnePane)
{
    // Two panes with different pages: together with paneOf, each page maps to exactly one pane.
    ASSERT_EQ(panes().size(), 2u);
    EXPECT_NE(panes()[0].page, panes()[1].page);
}

// Each box lies wholly inside the pane that shows the page of its tag.
TEST(PictureLayout, EveryBoxLiesWithinThePaneOfItsTag)
{
    for (const Tag& tag : readTags()) {
        // Tags whose name is no box, such as the signpost's, have no box to check.
        if (const Box* box = boxNamed(tag.name)) {
            EXPECT_TRUE(within(box->window, paneOf(tag.page).window)) << box->name << " on the " << tag.page << " page";
        }
    }
}

TEST(PictureLayout, EveryBoxHasOneTagWithItsWord)
{
    const std::vector<Tag> tags = readTags();
    for (const auto& row : frondivia::AnswerKey) {
        // Exactly one tag row per answer box. A duplicate row fails here, and only the first
        // matching row's word is compared.
        const auto count = std::count_if(tags.begin(), tags.end(), [&](const Tag& t) { return t.name == row.box; });
        EXPECT_EQ(count, 1) << row.box;
        const auto tag = std::find_if(tags.begin(), tags.end(), [&](const Tag& t) { return t.name == row.box; });
        if (tag != tags.end()) {
            EXPECT_EQ(tag->word, row.expectedWord) << row.box;
        }
    }
}

TEST(PictureLayout, EveryTagLiesWithinItsBoxArea)
{
    for (const Tag& tag : readTags()) {
        const Box* box = boxNamed(tag.name);
        if (!box)
            continue; // the signpost's tag has no box
        // The tag's picture rectangle must fall inside the picture area the box covers in the
        // window, compared through the cross-multiplied mapping.
        EXPECT_TRUE(pictureRectWithin(paneOf(tag.page), tag.rect, box->window))
            << tag.name << " tag " << tag.rect.left << "," << tag.rect.top << " to " << tag.rect.right() << ","
            << tag.rect.bottom() << " is not hidden by its box";
    }
}

TEST(PictureLayout, SignpostTagStaysInSight)
{
    const std::vector<Tag> tags = readTags();
    const auto signpost = std::find_if(tags.begin(), tags.end(), [](const Tag& t) { return t.name == "signpost"; });
    ASSERT_NE(signpost, tags.end());
    const Pane& pane = paneOf(signpost->page);
    // Only boxes that meet the signpost's pane are compared, since the others lie outside the
    // picture area of this pane.
    for (const Box& box : boxes()) {
        if (meets(box.window, pane.window)) {
            EXPECT_FALSE(pictureRectMeets(pane, signpost->rect, box.window)) << "covered by " << box.name;
        }
    }
    // The signpost's bottom, mapped to the window, must not pass the word list's top. For example,
    // with the pane at top 8 and 237 high showing a 474-high picture, and the list at 200: bottom
    // 384 gives 384*237 = 91008 <= 192*474 = 91008 and passes, while 385 fails.
    EXPECT_LE(long(signpost->rect.bottom()) * pane.window.height,
              long(wordListTop() - pane.window.top) * pane.pictureHeight)
        << "covered by the word list";
}

// Tags are drawn as a dark edge round a white card with the word inside.
TEST(PictureLayout, EveryTagIsDrawnWhereTheTableSays)
{
    const std::vector<Tag> tags = readTags();
    for (const Pane& pane : panes()) {
        // The pane's page is decoded from the committed file, which describedPanes has shown to
        // equal the pane's stream.
        const TGIFImage picture = TGIFImage::fromStream(readFile(PicturesDir / (pane.page + ".gif")));
        const QImage& image = picture.image();
        for (const Tag& tag : tags) {
            if (tag.page != pane.page)
                continue;
            const Rect& r = tag.rect;
            int darkEdge = 0, edge = 0, whiteRing = 0, ring = 0, ink = 0;
            for (int y = r.top; y < r.bottom(); ++y)
                for (int x = r.left; x < r.right(); ++x) {
                    const QRgb c = image.pixel(x, y);
                    // The outermost one-pixel frame of the tag rectangle is its edge. The frame
                    // just inside is the ring that must stay white. Everything further in is where
                    // the word is printed.
                    const bool onEdge = x == r.left || x == r.right() - 1 || y == r.top || y == r.bottom() - 1;
                    const bool onRing =
                        !onEdge && (x == r.left + 1 || x == r.right() - 2 || y == r.top + 1 || y == r.bottom() - 2);
                    if (onEdge) {
                        ++edge;
                        // Grey below 80 counts as dark. Every edge pixel must be dark.
                        darkEdge += qGray(c) < 80;
                    } else if (onRing) {
                        ++ring;
                        whiteRing += c == qRgb(255, 255, 255);
                    } else {
                        // Grey below 100 counts as ink. At least ten ink pixels are needed per
                        // letter, so a five-letter word needs 50.
                        ink += qGray(c) < 100;
                    }
                }
            EXPECT_EQ(darkEdge, edge) << tag.name << ": the tag's edge is not all dark";
            EXPECT_EQ(whiteRing, ring) << tag.name << ": the word does not fit inside its tag";
            EXPECT_GE(ink, 10 * int(tag.word.size())) << tag.name << ": no word printed on the tag";
        }
    }
}

TEST(PictureLayout, LeftPageWhitePatchIsPureWhite)
{
    const TGIFImage picture = TGIFImage::fromStream(readFile(PicturesDir / "left.gif"));
    int offWhite = 0;
    // The patch spans columns 24 to 178 and rows 70 to 200, so all 20305 of its pixels must be
    // pure white.
    for (int y = WhitePatch.top; y < WhitePatch.bottom(); ++y)
        for (int x = WhitePatch.left; x < WhitePatch.right(); ++x)
            offWhite += picture.image().pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(offWhite, 0);
}

// The drawing of each box's thing: a top-level group of its page's SVG.
struct Thing {
    const char* box; // or "signpost", which no box covers
    const char* page;
    const char* group;
};
// Each box with the page and group id of the thing it hides. The signpost row matches no box name,
// so its drawing is still checked against every box but no box is expected to hide it.
const Thing Things[] = {
    {"Edit1", "left", "owl"},          {"Edit2", "left", "berry-bush"}, {"Edit3", "left", "raccoon"},
    {"Edit4", "left", "dormouse"},     {"Edit5", "left", "witch"},      {"Edit6", "right", "tree-face"},
    {"Edit7", "right", "little-owl"},  {"Edit8", "right", "mushrooms"}, {"Edit9", "right", "marmot"},
    {"Edit10", "right", "crow"},       {"Edit11", "right", "squirrel"}, {"Edit12", "right", "porcupine"},
    {"Edit13", "right", "woodpecker"}, {"Edit14", "right", "acorns"},   {"signpost", "right", "signpost"},
};

bool haveRsvgConvert()
{
    // Runs through the shell. A zero status means the command exists; any output is discarded.
    return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0;
}

// Renders one thing of a page alone (every other top-level group hidden) on
// a transparent ground.
QImage renderOnly(const std::string& page, const std::string& group)
{
    const Bytes source = readFile(PicturesDir / (page + ".svg"));
    std::string svg(source.begin(), source.end());
    const std::string opening = "\n<g id=\"";
    // Only a group opening at the start of a line counts as top level, so nested groups are left
    // alone. Every other top-level group gets display="none" after "\n<g". The next search starts
    // at at + 1, which moves past the group just handled.
    for (std::size_t at = svg.find(opening); at != std::string::npos; at = svg.find(opening, at + 1)) {
        const std::size_t idStart = at + opening.size();
        // The id runs up to the next quote. A group whose id only starts with the wanted one, such
        // as "owl-eyes" for "owl", is still hidden.
        if (svg.substr(idStart, svg.find('"', idStart) - idStart) != group)
            svg.insert(at + 3, " display=\"none\""); // after "\n<g"
    }
    const fs::path dir = fs::path(testing::TempDir()) / "frondivia-things";
    fs::create_directories(dir);
    const fs::path svgPath = dir / (page + ".svg"), pngPath = dir / (page + ".png");
    // The temporary stream is flushed and closed at the end of this statement, before rsvg-convert
    // reads the file.
    std::ofstream(svgPath, std::ios::binary) << svg;
    // Both paths are single-quoted for the shell. rsvg-convert renders the SVG at its own size
    // onto a transparent ground.
    const std::string command = "rsvg-convert -o '" + pngPath.string() + "' '" + svgPath.string() + "'";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
    // The PNG is loaded before the directory is removed.
    QImage image(QString::fromStdString(pngPath.string()));
    fs::remove_all(dir);
    // ARGB32 keeps the alpha channel, so the caller can tell the drawn parts from the transparent
    // ground.
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(PictureLayout, EveryThingIsDrawnAsANamedGroup)
{
    for (const Thing& thing : Things) {
        const Bytes svg = readFile(PicturesDir / (std::string(thing.page) + ".svg"));
        // The leading newline and the closing quote match what renderOnly looks for, so "owl" is
        // not found inside "little-owl" or "owl-eyes".
        const std::string wanted = std::string("\n<g id=\"") + thing.group + "\"";
        EXPECT_NE(std::string(svg.begin(), svg.end()).find(wanted), std::string::npos)
            << thing.page << ".svg has no top-level group " << thing.group;
    }
}

// The boxes hide whatever lies under them, so no thing may reach into a box's area.
TEST(PictureLayout, ThingsStayClearOfEveryBox)
{
    if (!haveRsvgConvert())
        GTEST_SKIP() << "rsvg-convert is missing (Debian package librsvg2-bin), so the pages cannot be rendered";
    for (const Thing& thing : Things) {
        const Pane& pane = paneOf(thing.page);
        const QImage drawn = renderOnly(thing.page, thing.group);
        // The render must come out at the picture's own size, so its pixels map onto the pane
        // exactly as the GIF's do.
        ASSERT_EQ(drawn.width(), pane.pictureWidth);
        ASSERT_EQ(drawn.height(), pane.pictureHeight);
        const long pw = pane.window.width, ph = pane.window.height;
        int paintedAnywhere = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                paintedAnywhere += qAlpha(drawn.pixel(x, y)) > 40;
        EXPECT_GT(paintedAnywhere, 0) << thing.group << " draws nothing";
        for (const Box& box : boxes()) {
            if (!meets(box.window, pane.window))
                continue;
            int underBox = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) {
                    // Any picture pixel that overlaps the box's area at all.
                    const long sx = pane.pictureWidth, sy = pane.pictureHeight;
                    // A picture pixel spans x to x + 1, and it counts as under the box if that
                    // span overlaps the box's mapped span at all. For example, with the pane at
                    // left 0 and width 160 showing a 320-wide picture and the box from window 50
                    // to 60: pixel 99 gives 100*160 = 16000, not above 50*320, so it is clear;
                    // pixel 100 is under.
                    const bool under = (x + 1) * pw > (box.window.left - pane.window.left) * sx &&
                                       x * pw < (box.window.right() - pane.window.left) * sx &&
                                       (y + 1) * ph > (box.window.top - pane.window.top) * sy &&
                                       y * ph < (box.window.bottom() - pane.window.top) * sy;
                    underBox += under && qAlpha(drawn.pixel(x, y)) > 40;
                }
            EXPECT_EQ(underBox, 0) << thing.group << " reaches under " << box.name;
        }
    }
}

// ---------------------------------------------------------------------------
// The tool reproduces the committed pictures.

TEST(MakeGifs, ReproducesTheCommittedPicturesAndTagTableByteForByte)
{
    if (!haveRsvgConvert())
        GTEST_SKIP() << "rsvg-convert is missing (Debian package librsvg2-bin), so the pictures cannot be remade";
    const fs::path out = fs::path(testing::TempDir()) / "frondivia-make-gifs";
    // Clearing the directory first means files left by an earlier run cannot make the comparison
    // pass.
    fs::remove_all(out);
    fs::create_directories(out);
    // Runs the script with sh, passing the GIF writer's path (from the build macro) and the output
    // directory. The script's output is discarded.
    const std::string command = "sh '" + (PicturesDir / "make-gifs").string() + "' '" FRONDIVIA_GIF_WRITER "' '" +
                                out.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Byte-for-byte equality, so any change in the rendered pixels or the encoding fails.
    for (const Page& page : Pages)
        EXPECT_TRUE(readFile(out / page.file) == readFile(PicturesDir / page.file))
            << page.file << " differs from what make-gifs makes of its source (rerun make-gifs after changing "
            << "an SVG; a different rsvg-convert or font version also changes the render)";
    EXPECT_TRUE(readFile(out / "tags.csv") == readFile(PicturesDir / "tags.csv"))
        << "tags.csv is not the table make-gifs writes from the tags drawn in the SVGs (rerun make-gifs)";
    fs::remove_all(out);
}

// ---------------------------------------------------------------------------
// TGIFImage.

// A 1 x 1 GIF: optional two-entry global table (black, white), one pixel of
// the given index, LZW minimum code size 2.
Bytes tinyGif(bool globalTable, std::uint8_t index)
{
    // With a table, the header plus the six colour bytes end at 19, where the image separator
    // starts. HeaderOnly and EmptyImage rely on that offset.
    Bytes gif{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, std::uint8_t(globalTable ? 0x80 : 0x00), 0, 0};
    if (globalTable)
        gif.insert(gif.end(), {0, 0, 0, 255, 255, 255});
    // Codes clear (4), the index, end (5), three bits each, least significant first.
    const unsigned bits = 4u | unsigned(index) << 3 | 5u << 6;
    // Separator, position 0,0, size 1 x 1, no flags, code size 2. Then one sub-block of two bytes,
    // its terminator and the trailer.
    gif.insert(gif.end(),
               {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x00, 2, 2, std::uint8_t(bits), std::uint8_t(bits >> 8), 0, 0x3B});
    return gif;
}

// A 1 x 1 screen with a two-colour table, and an image of two pixels in a row,
// 0 and `offScreen`: the second lies beyond the screen's right edge.
Bytes gifReachingPastTheScreen(std::uint8_t offScreen)
{
    // A 1 x 1 screen whose two-entry table is black then white, 19 bytes in all.
    Bytes gif{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    // Codes clear (4), 0, the second pixel, end (5), three bits each, least significant first.
    const unsigned bits = 4u | unsigned(offScreen) << 6 | 5u << 9;
    // The image is 2 x 1 at 0,0, one column wider than the screen.
    gif.insert(gif.end(),
               {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0x00, 2, 2, std::uint8_t(bits), std::uint8_t(bits >> 8), 0, 0x3B});
    return gif;
}

// A GIF written by giflib: screen `sw` x `sh` with a grey-ramp global table;
// one image at `left`,`top` whose row y has colour index `y * 10`.
Bytes giflibGif(int sw, int sh, int left, int top, int width, int height, bool interlace)
{
    Bytes out;
    int error = 0;
    // The writer callback appends each block giflib emits to `out`.
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* g, const GifByteType* bytes, int n) {
            auto* sink = static_cast<Bytes*>(g->UserData);
            sink->insert(sink->end(), bytes, bytes + n);
            return n;
        },
        &error);
    if (!gif)
        throw std::runtime_error("EGifOpen failed");
    GifColorType colours[256];
    // Entry i is (i, i, 255 - i), the colour rampColour gives for index i.
    for (int i = 0; i < 256; ++i)
        colours[i] = {GifByteType(i), GifByteType(i), GifByteType(255 - i)};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    // Background index 0: where the image does not cover the screen, the offset test expects ramp
    // colour 0.
    EGifPutScreenDesc(gif, sw, sh, 8, 0, map);
    EGifPutImageDesc(gif, left, top, width, height, interlace, nullptr);
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    auto put = [&](int y) {
        // Row y holds index y * 10, so rows up to 25 keep distinct values within the 256-entry
        // table.
        std::fill(row.begin(), row.end(), GifPixelType(y * 10));
        EGifPutLine(gif, row.data(), width);
    };
    if (interlace) {
        // GIF's four interlace passes: every eighth row from 0, every eighth from 4, every fourth
        // from 2, every second from 1. For 11 rows the order is 0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9.
        for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < height; y += step)
                put(y);
    } else {
        for (int y = 0; y < height; ++y)
            put(y);
    }
    GifFreeMapObject(map);
    // Closing writes the trailer to the sink.
    EGifCloseFile(gif, &error);
    return out;
}

QRgb rampColour(int index)
{
    return qRgb(index, index, 255 - index);
}

// The GIF a record carries, as the program stores it: "TGIFImage" and the stream's length ahead of it.
Bytes recordOf(const Bytes& gif)
{
    // The header is one length byte, the nine letters of the class name and a four-byte
    // little-endian stream length: 14 bytes in all.
    return makePictureRecord(TGIFImage::Class, gif);
}

// The image a picture pane shows of a record, as the program loads it.
QImage loadRecord(const Bytes& record)
{
    TPicture picture;
    picture.LoadFromRecord(record);
    return picture.image();
}

TEST(TGIFImage, RecordCarriesTheStreamUnderItsClassName)
{
    const Bytes gif = readFile(PicturesDir / "right.gif");
    const Bytes record = recordOf(gif);
    // The record is the stream plus its 14 header bytes.
    ASSERT_EQ(record.size(), gif.size() + 14);
    EXPECT_EQ(record[0], 9);
    EXPECT_EQ(std::string(record.begin() + 1, record.begin() + 10), "TGIFImage");
    // The four length bytes, least significant first, must equal the stream's size.
    EXPECT_EQ(record[10] | record[11] << 8 | record[12] << 16 | std::uint32_t(record[13]) << 24, gif.size());
    // Loading the record must give exactly the image that decoding the bare stream gives.
    EXPECT_TRUE(loadRecord(record) == TGIFImage::fromStream(gif).image());
}

TEST(TGIFImage, DecodesThePagesKnownColours)
{
    const QImage left = loadRecord(recordOf(readFile(PicturesDir / "left.gif")));
    // (100, 130) lies inside the white patch (columns 24 to 178, rows 70 to 200).
    EXPECT_EQ(left.pixel(100, 130), qRgb(255, 255, 255)); // the white patch
    for (const Tag& tag : readTags()) {
        if (tag.page != "left")
            continue;
        // Corner of the tag's dark edge and a card pixel beside it.
        EXPECT_LT(qGray(left.pixel(tag.rect.left, tag.rect.top)), 80) << tag.name;
        // One pixel in from the corner is the card's white ring.
        EXPECT_EQ(left.pixel(tag.rect.left + 1, tag.rect.top + 1), qRgb(255, 255, 255)) << tag.name;
    }
}

TEST(TGIFImage, DeinterlacesRows)
{
    // A 3 x 11 interlaced image filling a 3 x 11 screen. Each row must land at its own y whatever
    // order it was written in.
    const TGIFImage picture = TGIFImage::fromStream(giflibGif(3, 11, 0, 0, 3, 11, true));
    for (int y = 0; y < 11; ++y)
        EXPECT_EQ(picture.image().pixel(1, y), rampColour(y * 10)) << "row " << y;
}

TEST(TGIFImage, PlacesImageAtItsOffsetAndClipsItToTheScreen)
{
    // Screen 4 x 4, image 3 x 3 at 2,1: only its left two columns and three rows show.
    const TGIFImage picture = TGIFImage::fromStream(giflibGif(4, 4, 2, 1, 3, 3, false));
    // The picture takes the screen's size, not the image's.
    ASSERT_EQ(picture.Width(), 4);
    ASSERT_EQ(picture.Height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool covered = x >= 2 && y >= 1;
            // Screen row y is image row y - 1, so its index is (y - 1) * 10. Uncovered pixels show
            // index 0.
            EXPECT_EQ(picture.image().pixel(x, y), covered ? rampColour((y - 1) * 10) : rampColour(0)) << x << "," << y;
        }
}

TEST(TGIFImage, DecodesTheSmallestGif)
{
    // Index 1 is the table's white and index 0 its black.
    EXPECT_EQ(TGIFImage::fromStream(tinyGif(true, 1)).image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(TGIFImage::fromStream(tinyGif(true, 0)).image().pixel(0, 0), qRgb(0, 0, 0));
    // What lies beyond the screen is read and left out.
    const TGIFImage clipped = TGIFImage::fromStream(gifReachingPastTheScreen(1));
    // The picture keeps the screen's size, and the off-screen pixel is decoded but dropped.
    ASSERT_EQ(clipped.image().size(), QSize(1, 1));
    EXPECT_EQ(clipped.image().pixel(0, 0), qRgb(0, 0, 0));
}

struct Malformed {
    const char* name;
    // Built when the test runs rather than at static initialisation, so a missing picture file
    // fails only that case.
    std::function<Bytes()> make;
    const char* message;
};

void PrintTo(const Malformed& malformed, std::ostream* os)
{
    *os << malformed.name;
}

class TGIFImageMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(TGIFImageMalformed, ThrowsNamingTheProblem)
{
    // loadRecord must throw std::runtime_error whose message contains the case's fragment.
    // Returning normally reaches FAIL; any other exception type escapes and fails the test.
    const Bytes input = GetParam().make();
    try {
        (void)loadRecord(input);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// A valid record of the left page, which several cases then spoil.
Bytes pageRecord()
{
    return recordOf(readFile(PicturesDir / "left.gif"));
}

Bytes withLength(Bytes record, std::uint32_t length)
{
    // Overwrites the four length bytes at 10 to 13, least significant first.
    for (int i = 0; i < 4; ++i)
        record[10 + std::size_t(i)] = std::uint8_t(length >> (8 * i));
    return record;
}

const Malformed MalformedRecords[] = {
    {"Empty", [] { return Bytes{}; }, "record is empty"},
    {"NameLength8",
     [] {
         auto r = pageRecord();
         // The length bytes are then read one place early, starting at the name's last letter, and
         // the value they give exceeds what follows.
         r[0] = 8;
         return r;
     },
     "runs past its end"},
    {"OtherClass",
     [] {
         auto r = pageRecord();
         // The class name becomes "JGIFImage".
         r[1] = 'J';
         return r;
     },
     "picture class 'JGIFImage' is not known"},
    {"CutInHeader",
     [] {
         auto r = pageRecord();
         // The name is complete, but only two of the four length bytes remain.
         r.resize(12);
         return r;
     },
     "ends inside its header"},
    {"LengthPastEnd",
     [] {
         auto r = pageRecord();
         // Declares one byte more than the stream has.
         return withLength(r, std::uint32_t(r.size() - 14 + 1));
     },
     "runs past its end"},
    {"HugeLength", [] { return withLength(pageRecord(), 0xFFFFFFFFu); }, "runs past its end"},
    {"BytesLeftOver",
     [] {
         auto r = pageRecord();
         // One extra byte after the declared stream.
         r.push_back(0x3B);
         return r;
     },
     "1 bytes left over"},
    {"TruncatedGif",
     [] {
         auto g = readFile(PicturesDir / "left.gif");
         // Cutting the stream in half ends it inside the LZW data.
         g.resize(g.size() / 2);
         return recordOf(g);
     },
     "cannot decode the GIF image data"},
    {"NoTrailer",
     [] {
         auto g = readFile(PicturesDir / "left.gif");
         // Removes only the final trailer byte.
         g.pop_back();
         return recordOf(g);
     },
     "trailer"},
    {"GarbageStream",
     [] {
         return recordOf(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
     },
     "not a GIF stream"},
    {"EmptyStream", [] { return recordOf(Bytes{}); }, "not a GIF stream"},
    {"HeaderOnly",
     [] {
         auto g = tinyGif(true, 0);
         // Keeps the header and colour table, ending before the image separator.
         g.resize(19);
         return recordOf(g);
     },
     "ends before its image"},
    {"NoColourTable", [] { return recordOf(tinyGif(false, 0)); }, "colour table"},
    {"IndexOutsideTable", [] { return recordOf(tinyGif(true, 3)); }, "outside the colour table"},
    // Checked where it is not shown too: the stream is faulty all the same.
    {"IndexOutsideTableBeyondTheScreen", [] { return recordOf(gifReachingPastTheScreen(3)); },
     "pixel value 3 lies outside the colour table of 2 entries"},
    {"HugeScreen",
     [] {
         auto g = tinyGif(true, 0);
         // Sets the screen size to 65535 x 65535.
         g[6] = g[7] = g[8] = g[9] = 0xFF;
         return recordOf(g);
     },
     "too large"},
    {"EmptyImage",
     [] {
         auto g = tinyGif(true, 0);
         // Offset 24 is the low byte of the image's width, so the width becomes 0.
         g[19 + 5] = 0;
         return recordOf(g);
     },
     "image is empty"},
};

// The cases are named after their entries, so a failure names the malformation.
INSTANTIATE_TEST_SUITE_P(Records, TGIFImageMalformed, testing::ValuesIn(MalformedRecords),
                         [](const testing::TestParamInfo<Malformed>& info) { return info.param.name; });

} // namespace
