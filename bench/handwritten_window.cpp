// The yardstick for the program's start-up: its window written directly in Qt
// Widgets, as a careful developer would without our form toolkit: the fourteen
// boxes, the four buttons, the labels (the title and the word list among them),
// the three frames and the two forest pages at the places, sizes and fonts of
// window/Unit1.dfm, shown maximized. The pages are GIF bytes compiled into the
// program, decoded by giflib and drawn stretched over their panes. No window
// description and no commands: only what it costs Qt to show such a window.
#include "handwritten_pictures.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace {

struct Place {
    int left, top, width, height;
};

// The boxes Edit1 to Edit14, in their tab order.
constexpr std::array<Place, 14> boxPlaces{{
    {192, 48, 89, 25},
    {176, 88, 89, 17},
    {184, 184, 89, 17},
    {40, 296, 89, 17},
    {168, 296, 89, 17},
    {296, 48, 89, 33},
    {400, 72, 89, 17},
    {416, 136, 89, 17},
    {296, 184, 89, 17},
    {488, 208, 89, 17},
    {376, 240, 89, 17},
    {304, 288, 89, 17},
    {480, 280, 89, 25},
    {376, 328, 89, 17},
}};

// Liberation Sans stands in for the layout's "MS Sans Serif"; at 24 pixels the
// program condenses it to the old face's widths, and so does this window.
QFont sansSerif(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    if (pixelSize == 24)
        font.setStretch(92);
    return font;
}

void setTextColor(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

QLabel* label(QWidget& window, const QString& text, int left, int top, int pixelSize, const QColor& color = {})
{
    auto* label = new QLabel(text, &window);
    label->setFont(sansSerif(pixelSize));
    if (color.isValid())
        setTextColor(*label, color);
    label->move(left, top);
    label->adjustSize();
    return label;
}

void sunkenFrame(QWidget& window, int left, int top, int width, int height)
{
    auto* frame = new QFrame(&window);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setGeometry(left, top, width, height);
}

// The buttons in the window's own 16-pixel font keep it.
QPushButton* button(QWidget& window, const QString& caption, const Place& place, int pixelSize = 16)
{
    auto* button = new QPushButton(caption, &window);
    if (pixelSize != 16)
        button->setFont(sansSerif(pixelSize));
    button->setGeometry(place.left, place.top, place.width, place.height);
    return button;
}

struct Bytes {
    std::span<const unsigned char> data;
    std::size_t read = 0;
};

int readBytes(GifFileType* gif, GifByteType* to, int wanted)
{
    auto* bytes = static_cast<Bytes*>(gif->UserData);
    const std::size_t count = std::min<std::size_t>(std::size_t(std::max(wanted, 0)), bytes->data.size() - bytes->read);
    std::memcpy(to, bytes->data.data() + bytes->read, count);
    bytes->read += count;
    return int(count);
}

// The first image of a GIF stream, as 32-bit pixels; null if giflib refuses it.
QImage decodeGif(std::span<const unsigned char> data)
{
    Bytes bytes{data};
    int error = 0;
    GifFileType* gif = DGifOpen(&bytes, readBytes, &error);
    if (!gif)
        return {};
    QImage image;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage& first = gif->SavedImages[0];
        const ColorMapObject* map = first.ImageDesc.ColorMap ? first.ImageDesc.ColorMap : gif->SColorMap;
        const int width = first.ImageDesc.Width;
        const int height = first.ImageDesc.Height;
        if (map && width == gif->SWidth && height == gif->SHeight) {
            std::array<QRgb, 256> colours{};
            for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
                colours[std::size_t(i)] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
            image = QImage(width, height, QImage::Format_RGB32);
            for (int y = 0; y < height; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                const GifByteType* raster = first.RasterBits + std::size_t(y) * std::size_t(width);
                for (int x = 0; x < width; ++x)
                    line[x] = colours[raster[x]];
            }
        }
    }
    DGifCloseFile(gif, nullptr);
    return image;
}

void picture(QWidget& window, std::span<const unsigned char> gif, const Place& place)
{
    auto* pane = new QLabel(&window);
    pane->setScaledContents(true);
    pane->setPixmap(QPixmap::fromImage(decodeGif(gif)));
    pane->setGeometry(place.left, place.top, place.width, place.height);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Frondivia 1"));
    window.setFont(sansSerif(16));

    // Frames, labels and pages first, so that the boxes and buttons lie above
    // them; the word list and the title lie over the pages.
    label(window, QString(), 107, 400, 13);
    label(window, QStringLiteral("0"), 392, 392, 24, QColor(0, 0, 128));
    label(window, QStringLiteral("su 14"), 424, 392, 24, QColor(0, 128, 0));
    sunkenFrame(window, 384, 392, 105, 33);
    sunkenFrame(window, 96, 392, 105, 33);
    picture(window, leftGif, {16, 0, 273, 361});
    picture(window, rightGif, {288, 0, 305, 361});
    sunkenFrame(window, 56, 352, 489, 33);
    label(window,
          QStringLiteral(" ALBERO - BACCHE - CIVETTA - CORVO - FUNGHI - GHIANDE - GHIRO - GUFO \n"
                         " MARMOTTA - PICCHIO - PORCOSPINO - PROCIONE - SCOIATTOLO - STREGA "),
          56, 352, 13);
    label(window, QStringLiteral(" Frondivia - 1"), 40, 56, 24);

    const QFont boxFont = sansSerif(11, true);
    for (const Place& place : boxPlaces) {
        auto* box = new QLineEdit(&window);
        box->setFont(boxFont);
        setTextColor(*box, Qt::red);
        box->setMaxLength(10);
        box->setGeometry(place.left, place.top, place.width, place.height);
    }
    button(window, QStringLiteral("Autore"), {16, 392, 75, 33});
    button(window, QStringLiteral("Verifica"), {208, 392, 169, 33}, 19);
    button(window, QStringLiteral("Ricomincia"), {496, 392, 97, 33});
    button(window, QStringLiteral("Esci"), {40, 96, 121, 57}, 19);

    window.setGeometry(10, -1, 633, 454);
    window.showMaximized();
    return QApplication::exec();
}
