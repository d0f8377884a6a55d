#pragma once

#include "CustomForm.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <span>

// The picture a TImage shows, loaded from its stored record (the picture class's
// name, then that class's own data).
class TPicture {
public:
    // Throws std::runtime_error when the record is malformed or of a class we lack.
    void LoadFromRecord(std::span<const std::uint8_t> record);

    const QImage& image() const { return image_; }
    bool empty() const { return image_.isNull(); }

private:
    QImage image_;
};

// A picture pane. With Stretch it fills its rectangle with the whole picture,
// aspect ratio ignored; otherwise the picture sits at the top left, unscaled.
class TImage : public QWidget, public TControl {
public:
    static constexpr std::string_view Class = "TImage";

    explicit TImage(QWidget* parent);

    std::string_view ClassName() const override { return Class; }

    const TPicture& Picture() const { return picture_; }
    void LoadPicture(std::span<const std::uint8_t> record);

    bool Stretch() const { return stretch_; }
    void setStretch(bool stretch);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& scaledPicture(qreal devicePixelRatio);

    TPicture picture_;
    bool stretch_ = false;
    QPixmap cache_; // the picture as painted; made again only when size or scale change
};

// Stretches by picking, for each target pixel (x, y), the source pixel
// (x * source width / target width, y * source height / target height).
QImage stretchNearest(const QImage& source, QSize target);
