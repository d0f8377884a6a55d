// The yardstick for the program's start-up: its window written directly in Qt
// Widgets, as a careful developer would without our form toolkit: the fourteen
// boxes, the four buttons, the labels and the three frames at the places, sizes
// and fonts of window/Unit1.dfm, shown maximized. No window description, no
// pictures and no commands: only what it costs Qt to show such a window.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>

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

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Frondivia 1"));
    window.setFont(sansSerif(16));

    // Frames and labels first, so that the boxes and buttons lie above them.
    sunkenFrame(window, 384, 392, 105, 33);
    sunkenFrame(window, 96, 392, 105, 33);
    sunkenFrame(window, 56, 352, 489, 33);
    label(window, QString(), 107, 400, 13);
    label(window, QStringLiteral("0"), 392, 392, 24, QColor(0, 0, 128));
    label(window, QStringLiteral("su 14"), 424, 392, 24, QColor(0, 128, 0));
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
