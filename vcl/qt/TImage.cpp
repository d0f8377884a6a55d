#include "TImage.h"

#include "PictureRecord.h"
#include "TGIFImage.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

#include <stdexcept>
#include <string>
#include <vector>

void TPicture::LoadFromRecord(std::span<const std::uint8_t> record)
{
    const PictureRecord picture = readPictureRecord(record);
    if (picture.className != TGIFImage::Class)
        throw std::runtime_error("the picture class '" + std::string(picture.className) + "' is not known");
    image_ = TGIFImage::fromStream(picture.data).image();
}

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
    auto renderer = std::make_unique<QSvgRenderer>(
        QByteArray(reinterpret_cast<const char*>(drawing.data.data()), qsizetype(drawing.data.size())));
    if (!renderer->isValid())
        throw std::runtime_error("the drawing is not a valid SVG document");
    renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
    drawing_ = std::move(renderer);
    cache_ = QPixmap();
    update();
}

void TImage::LoadPicture(std::span<const std::uint8_t> record)
{
    picture_.LoadFromRecord(record);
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
    const QSize logical = stretch_ ? size() : picture_.image().size();
    const QSize device = (QSizeF(logical) * devicePixelRatio).toSize();
    if (!cache_.isNull() && cache_.size() == device && cache_.devicePixelRatio() == devicePixelRatio)
        return cache_;
    if (!stretch_ && devicePixelRatio == 1.0)
        cache_ = QPixmap::fromImage(picture_.image());
    else if (devicePixelRatio == 1.0)
        cache_ = QPixmap::fromImage(stretchNearest(picture_.image(), device));
    else if (drawing_ && devicePixelRatio > 1.0) // more screen pixels than pane pixels: draw them all
        cache_ = QPixmap::fromImage(renderDrawing(*drawing_, device));
    else // otherwise filter smoothly rather than show blocky pixels
        cache_ = QPixmap::fromImage(picture_.image().scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    cache_.setDevicePixelRatio(devicePixelRatio);
    return cache_;
}

QImage renderDrawing(QSvgRenderer& drawing, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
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
    for (qint64 x = 0; x < tw; ++x)
        columns[static_cast<std::size_t>(x)] = static_cast<int>(x * sw / tw);
    for (int y = 0; y < th; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(static_cast<int>(y * sh / th)));
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(y));
        for (std::size_t x = 0; x < columns.size(); ++x)
            out[x] = in[columns[x]];
    }
    return to;
}
