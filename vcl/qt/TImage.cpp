/*
 * Turns a picture pane's stored records into what it paints. A picture record is decoded through
 * TGIFImage into an image held by TPicture; a drawing record is kept as SVG source once its first
 * element has been checked. Every setter drops the cached pixmap and asks for a repaint.
 * paintEvent then takes from scaledPicture a pixmap sized, in device pixels, to the pane when
 * stretched or else to the picture, and rebuilds it only when that size or the pixel ratio
 * changes.
 */
#include "TImage.h"

#include "PictureRecord.h"
#include "TGIFImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>
#include <QXmlStreamReader>

#include <stdexcept>
#include <string>
#include <vector>

// Only the record's class name and data are used. Any class but TGIFImage is refused, and faults
// from TGIFImage::fromStream pass up as std::runtime_error.
QImage TPicture::Decode(std::span<const std::uint8_t> record)
{
    const PictureRecord picture = readPictureRecord(record);
    if (picture.className != TGIFImage::Class)
        throw std::runtime_error("the picture class '" + std::string(picture.className) + "' is not known");
    return TGIFImage::fromStream(picture.data).image();
}

void TPicture::LoadFromRecord(std::span<const std::uint8_t> record)
{
    image_ = Decode(record);
}

namespace {

// Whether the document's first element is an <svg> one of the SVG namespace,
// known without parsing the drawing that follows.
bool isSvgDocument(const QByteArray& source)
{
    QXmlStreamReader reader(source);
    // Stops at the first start element, whatever it is, so a root other than svg is refused
    // without reading further; a reader error before any element gives false.
    while (reader.readNext() != QXmlStreamReader::Invalid)
        if (reader.isStartElement())
            return reader.name() == QLatin1String("svg") &&
                   reader.namespaceUri() == QLatin1String("http://www.w3.org/2000/svg");
    return false;
}

} // namespace

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TImage::~TImage() = default;

void TImage::LoadDrawing(std::span<const std::uint8_t> record)
{
    const PictureRecord drawing = readPictureRecord(record);
    if (drawing.className != DrawingClass)
        throw std::runtime_error("the drawing class '" + std::string(drawing.className) + "' is not known");
    QByteArray source(reinterpret_cast<const char*>(drawing.data.data()), qsizetype(drawing.data.size()));
    // Checked before anything is stored, so a refused drawing leaves the pane's former drawing and
    // cache as they were.
    if (!isSvgDocument(source))
        throw std::runtime_error("the drawing is not a valid SVG document");
    drawing_ = std::move(source);
    cache_ = QPixmap();
    update();
}

void TImage::setPicture(QImage decoded)
{
    picture_.setImage(std::move(decoded));
    cache_ = QPixmap();
    update();
}

void TImage::setStretch(bool stretch)
{
    stretch_ = stretch;
    cache_ = QPixmap();
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (picture_.empty())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, scaledPicture(devicePixelRatioF()));
}

const QPixmap& TImage::scaledPicture(qreal devicePixelRatio)
{
    // Unstretched, the picture keeps its own size: a 40x30 picture at ratio 1.5 needs a 60x45
    // pixmap.
    const QSize logical = stretch_ ? size() : picture_.image().size();
    const QSize device = (QSizeF(logical) * devicePixelRatio).toSize();
    // The cache is reused only at the same device size and ratio, so resizing a stretched pane or
    // moving it to another screen rebuilds it.
    if (!cache_.isNull() && cache_.size() == device && cache_.devicePixelRatio() == devicePixelRatio)
        return cache_;
    QImage shown;
    // At ratio 1 an unstretched picture is shown as it is and a stretched one repeats whole
    // pixels. Above ratio 1 a drawing is rendered at the device size. Every other case, and a
    // drawing that did not render, falls through to smooth scaling.
    if (!stretch_ && devicePixelRatio == 1.0)
        shown = picture_.image();
    else if (devicePixelRatio == 1.0)
        shown = stretchNearest(picture_.image(), device);
    else if (devicePixelRatio > 1.0 && !drawing_.isEmpty()) // more screen pixels than pane pixels: draw them all
        shown = renderDrawing(drawing_, device);
    if (shown.isNull()) // otherwise filter smoothly rather than show blocky pixels
        shown = picture_.image().scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    cache_ = QPixmap::fromImage(std::move(shown));
    cache_.setDevicePixelRatio(devicePixelRatio);
    return cache_;
}

QImage renderDrawing(const QByteArray& drawing, QSize size)
{
    QBuffer source;
    source.setData(drawing);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source, "svg");
    reader.setAutoDetectImageFormat(false);
    reader.setScaledSize(size); // each axis scaled on its own
    reader.setBackgroundColor(Qt::white);
    QImage image = reader.read();
    // A failed read, or one of another size, gives a null image, which sends scaledPicture to
    // smooth scaling.
    if (image.size() != size)
        return {};
    // Without the alpha channel the plugin draws with, which every paint would blend.
    return std::move(image).convertToFormat(QImage::Format_RGB32);
}

QImage stretchNearest(const QImage& source, QSize target)
{
    const QImage from = source.convertToFormat(QImage::Format_RGB32);
    QImage to(target, QImage::Format_RGB32);
    if (target.isEmpty() || from.isNull())
        return to;
    const qint64 sw = from.width(), sh = from.height(), tw = target.width(), th = target.height();
    // Which source column each target column takes: worked out once, not for
    // every pixel (a 64-bit division each).
    std::vector<int> columns(static_cast<std::size_t>(tw));
    // Target column x takes source column x*sw/tw, worked in 64 bits so the product cannot
    // overflow: 3 source columns over 6 target columns give 0,0,1,1,2,2.
    for (qint64 x = 0; x < tw; ++x)
        columns[static_cast<std::size_t>(x)] = static_cast<int>(x * sw / tw);
    const int* const column = columns.data();
    const std::size_t width = columns.size();
    for (int y = 0; y < th; ++y) {
        // Rows are mapped the same way, with one division per row.
        const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(static_cast<int>(y * sh / th)));
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(y));
        // Four pixels a turn: a turn of the loop costs about as much as a pixel.
        std::size_t x = 0;
        for (; x + 4 <= width; x += 4) {
            out[x] = in[column[x]];
            out[x + 1] = in[column[x + 1]];
            out[x + 2] = in[column[x + 2]];
            out[x + 3] = in[column[x + 3]];
        }
        for (; x < width; ++x)
            out[x] = in[column[x]];
    }
    return to;
}
