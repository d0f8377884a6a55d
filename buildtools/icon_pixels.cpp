// Build tool: turns one size of the program's icon into the raw pixels the
// program carries, so that starting it decodes no PNG (decoding the four sizes
// cost more instructions than anything else of ours before the first frame).
// Writes width x height pixels of 4 bytes, rows top to bottom: each pixel a
// 32-bit 0xAARRGGBB premultiplied by alpha in this machine's byte order, as Qt
// keeps a pixmap with alpha, so that the program shows them as they lie.
//   icon_pixels INPUT OUTPUT
#include <QImage>

#include <cstdio>
#include <fstream>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_pixels INPUT OUTPUT\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        std::fprintf(stderr, "icon_pixels: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    for (int y = 0; y < image.height(); ++y)
        out.write(reinterpret_cast<const char*>(image.constScanLine(y)), std::streamsize(image.width()) * 4);
    if (!out.flush()) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
