#pragma once

#include "CustomForm.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <span>
#include <utility>

// The picture a TImage shows, loaded from its stored record (the picture class's
// name, then that class's own data).
class TPicture {
public:
    // Throws std::runtime_error when the record is malformed or of a class we lack.
    void LoadFromRecord(std::span<const std::uint8_t> record);
    // The picture a record holds, decoded, as LoadFromRecord loads it; on any thread.
    static QImage Decode(std::span<const std::uint8_t> record);
    void setImage(QImage image) { image_ = std::move(image); }

    const QImage& image() const { return image_; }
    bool empty() const { return image_.isNull(); }

private:
    QImage image_;
};

// A picture pane. With Stretch it fills its rectangle with the whole picture,
// aspect ratio ignored; otherwise the picture sits at the top left, unscaled.
// Where the screen has more pixels than the pane (a scale factor above 1) and
// the pane has the picture's drawing too, it draws that at the screen's full
// resolution; at scale 1 each pane pixel shows the picture pixel the integer
// mapping picks.
class TImage : public QWidget, public TControl {
public:
    static constexpr std::string_view Class = "TImage";
    static constexpr std::string_view DrawingClass = "TSVGImage";

    explicit TImage(QWidget* parent);
    ~TImage() override;

    std::string_view ClassName() const override { return Class; }

    const TPicture& Picture() const { return picture_; }
    // Shows a picture decoded from its stored record (TPicture::Decode).
    void setPicture(QImage decoded);
    // The picture as an SVG drawing, from its stored record (class TSVGImage).
    // Throws std::runtime_error when the record is malformed or holds no SVG
    // document. The drawing is parsed only when drawn: at scale 1 never.
    void LoadDrawing(std::span<const std::uint8_t> record);
    const QByteArray& Drawing() const { return drawing_; } // the SVG document; empty without a drawing

    bool Stretch() const { return stretch_; }
    void setStretch(bool stretch);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& scaledPicture(qreal devicePixelRatio);

    TPicture picture_;
    QByteArray drawing_;
    bool stretch_ = false;
    QPixmap cache_; // the picture as painted; made again only when size or scale change
};

// The SVG drawing rendered over a white ground into an image of the given size,
// aspect ratio ignored; a null image when it cannot be drawn. Qt SVG's
// image-format plugin draws it, loaded with the first drawing drawn: a program
// that draws none (at scale 1) neither loads nor links Qt SVG.
QImage renderDrawing(const QByteArray& drawing, QSize size);

// Stretches by picking, for each target pixel (x, y), the source pixel
// (x * source width / target width, y * source height / target height).
QImage stretchNearest(const QImage& source, QSize target);
