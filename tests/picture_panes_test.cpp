// The window's picture panes at the scale factor this test runs under
// (QT_SCALE_FACTOR; ctest runs it at 1, 1.5, 2 and 3): at scale 1 each pane pixel
// shows the GIF picture's pixel the integer mapping picks; above 1 the pane
// draws the picture's drawing with every screen pixel, which shows the same
// scene as the GIF and is sharper than the GIF stretched.

#include "PictureRecord.h"
#include "TImage.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// Mean difference of the red, green and blue values of two images of one size, 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

// How much neighbouring pixels differ: the mean square of their difference
// in grey, which an edge spread over more pixels lowers.
double edgeStrength(const QImage& image)
{
    const QImage x = image.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        for (int col = 1; col < x.width(); ++col)
            sum += std::pow(qGray(p[col]) - qGray(p[col - 1]), 2);
    }
    return sum / (double(x.width() - 1) * x.height());
}

class PicturePanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        form->show();
    }

    // What the pane shows, in device pixels.
    static QImage shown(TImage& pane) { return pane.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<TForm1> form;
};

TEST_F(PicturePanes, EachPaneCarriesItsPagesDrawing)
{
    for (TImage* pane : {form->Image1, form->Image2})
        EXPECT_FALSE(pane->Drawing().isEmpty()) << pane->objectName().toStdString();
}

// The drawing and the GIF made from it show one scene: compared at the
// picture's own size, they differ by a few levels on average (antialiasing
// and the GIF's 256 colours), where two different scenes differ by tens.
TEST_F(PicturePanes, DrawingAndPictureShowTheSameScene)
{
    for (TImage* pane : {form->Image1, form->Image2}) {
        const QImage& gif = pane->Picture().image();
        const QImage rendered = renderDrawing(pane->Drawing(), gif.size());
        ASSERT_EQ(rendered.size(), gif.size()) << pane->objectName().toStdString();
        EXPECT_LT(meanDifference(rendered, gif), 4.0) << pane->objectName().toStdString();
    }
    const QImage& left = form->Image1->Picture().image();
    const QImage other = form->Image2->Picture().image().copy(0, 0, left.width(), left.height() - 4);
    EXPECT_GT(meanDifference(left.copy(0, 0, other.width(), other.height()), other), 20.0)
        << "the measure tells two scenes apart";
}

TEST_F(PicturePanes, ShowTheirPictureAtTheScreensResolution)
{
    const qreal ratio = form->devicePixelRatioF();
    for (TImage* pane : {form->Image1, form->Image2}) {
        SCOPED_TRACE(pane->objectName().toStdString());
        const QImage screen = shown(*pane);
        const QSize device = (QSizeF(pane->size()) * ratio).toSize();
        ASSERT_EQ(screen.size(), device);
        const QImage& gif = pane->Picture().image();
        if (ratio == 1.0) {
            // Each pane pixel is the picture pixel the integer mapping picks.
            EXPECT_TRUE(screen == stretchNearest(gif, pane->size()));
            continue;
        }
        // The same scene as the GIF stretched to the screen ...
        const QImage stretched = gif.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(meanDifference(screen, stretched), 8.0);
        // ... but drawn with every screen pixel: its edges are far crisper.
        EXPECT_GT(edgeStrength(screen), 1.3 * edgeStrength(stretched))
            << "edges " << edgeStrength(screen) << " against the stretched GIF's " << edgeStrength(stretched);
    }
}

// Every pixel, the last columns of a row too, is the one the integer mapping
// picks, shrinking and stretching, for each remainder of the width by four.
TEST(StretchNearest, PicksThePixelTheIntegerMappingPicks)
{
    QImage source(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 30, y * 40, 90));
    for (const QSize target : {QSize(1, 1), QSize(4, 3), QSize(5, 5), QSize(6, 7), QSize(7, 2), QSize(13, 9)}) {
        const QImage stretched = stretchNearest(source, target);
        ASSERT_EQ(stretched.size(), target);
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                ASSERT_EQ(stretched.pixel(x, y), source.pixel(x * 7 / target.width(), y * 5 / target.height()))
                    << x << "," << y << " of " << target.width() << "x" << target.height();
    }
}

// A drawing is drawn at exactly the size asked, each axis scaled on its own,
// over white; one that cannot be drawn gives no image at all.
TEST(RenderDrawing, FillsTheSizeAskedOverWhite)
{
    // Left half red, right half left empty, in a square view box.
    const QByteArray halfRed = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                               R"(<rect x="0" y="0" width="5" height="10" fill="#ff0000"/></svg>)";
    struct Case {
        QSize size;
        QPoint red, white;
    };
    const Case cases[] = {
        {{40, 20}, {18, 10}, {22, 10}}, // wider than the view box: the red half still half the width
        {{10, 60}, {3, 55}, {7, 5}},    // taller
    };
    for (const Case& c : cases) {
        const QImage image = renderDrawing(halfRed, c.size);
        ASSERT_EQ(image.size(), c.size);
        EXPECT_FALSE(image.hasAlphaChannel());
        EXPECT_EQ(image.pixel(c.red), qRgb(255, 0, 0)) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(image.pixel(c.white), qRgb(255, 255, 255)) << c.size.width() << "x" << c.size.height();
    }
    EXPECT_TRUE(renderDrawing(R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5")", {40, 20}).isNull());
}

// A pane whose drawing cannot be drawn shows its picture as a pane without a
// drawing does: at scale 1 by the integer mapping, above it smoothly filtered.
TEST_F(PicturePanes, ShowTheirPictureWhereTheDrawingCannotBeDrawn)
{
    TImage& pane = *form->Image1;
    constexpr std::string_view broken = R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5")";
    pane.LoadDrawing(
        makePictureRecord(TImage::DrawingClass, {reinterpret_cast<const std::uint8_t*>(broken.data()), broken.size()}));
    const qreal ratio = form->devicePixelRatioF();
    const QSize device = (QSizeF(pane.size()) * ratio).toSize();
    const QImage& gif = pane.Picture().image();
    const QImage expected =
        ratio == 1.0
            ? stretchNearest(gif, device)
            : gif.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown(pane) == expected);
}

} // namespace
