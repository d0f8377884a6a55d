// The main window as its description builds it, on Qt's offscreen platform.
#include "AnswerKey.h"
#include "Unit1.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

class Window : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TForm1>(); }

    template <class T>
    T* part(const char* name) const
    {
        auto* found = form->findChild<T*>(name);
        if (!found)
            ADD_FAILURE() << "no part " << name;
        return found;
    }

    std::unique_ptr<TForm1> form;
};

struct Placement {
    const char* name;
    QRect rect;
};

TEST_F(Window, FixedPartsAreAtTheirPlaceAndSize)
{
    const Placement cases[] = {
        {"Image1", {16, 0, 273, 361}},  {"Image2", {288, 0, 305, 361}},   {"Bevel5", {56, 352, 489, 33}},
        {"Bevel4", {96, 392, 105, 33}}, {"Bevel2", {384, 392, 105, 33}},  {"Button3", {40, 96, 121, 57}},
        {"Button4", {16, 392, 75, 33}}, {"Button1", {208, 392, 169, 33}}, {"Button2", {496, 392, 97, 33}},
        {"Edit1", {192, 48, 89, 25}},   {"Edit2", {176, 88, 89, 17}},     {"Edit3", {184, 184, 89, 17}},
        {"Edit4", {40, 296, 89, 17}},   {"Edit5", {168, 296, 89, 17}},    {"Edit6", {296, 48, 89, 33}},
        {"Edit7", {400, 72, 89, 17}},   {"Edit8", {416, 136, 89, 17}},    {"Edit9", {296, 184, 89, 17}},
        {"Edit10", {488, 208, 89, 17}}, {"Edit11", {376, 240, 89, 17}},   {"Edit12", {304, 288, 89, 17}},
        {"Edit13", {480, 280, 89, 25}}, {"Edit14", {376, 328, 89, 17}},
    };
    for (const auto& c : cases) {
        const QWidget* widget = part<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.rect) << c.name;
    }
}

struct LabelCase {
    const char* name;
    QPoint topLeft;
    String caption;
    int pixelSize;
    QColor color; // invalid: the window text colour
};

TEST_F(Window, LabelsShowTheirTextInTheirFontAndSizeToIt)
{
    const LabelCase cases[] = {
        {"Label3", {40, 56}, " Frondivia - 1", 24, {}},
        {"Label7",
         {56, 352},
         " ALBERO - BACCHE - CIVETTA - CORVO - FUNGHI - GHIANDE - GHIRO - GUFO \r\n"
         " MARMOTTA - PICCHIO - PORCOSPINO - PROCIONE - SCOIATTOLO - STREGA ",
         13,
         {}},
        {"Label4", {107, 400}, "", 13, {}},
        {"Label1", {392, 392}, "0", 24, QColor(0, 0, 128)},
        {"Label2", {424, 392}, "su 14", 24, QColor(0, 128, 0)},
    };
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    for (const auto& c : cases) {
        const TLabel* label = part<TLabel>(c.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pos(), c.topLeft) << c.name;
        EXPECT_EQ(label->Caption(), c.caption) << c.name;
        EXPECT_EQ(label->font().pixelSize(), c.pixelSize) << c.name;
        EXPECT_FALSE(label->font().bold()) << c.name;
        EXPECT_EQ(QFontInfo(label->font()).family(), "Liberation Sans") << c.name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.color.isValid() ? c.color : windowText) << c.name;
        EXPECT_TRUE(label->autoFillBackground()) << c.name << " paints the background behind its text";
        EXPECT_EQ(label->size(), label->sizeHint()) << c.name << " takes the size of its text";
    }
    const TLabel* words = part<TLabel>("Label7");
    EXPECT_EQ(words->height(), 2 * QFontMetrics(words->font()).height()) << "the word list has two lines";
}

TEST_F(Window, WordListIsTheAnswerKeySortedAlphabetically)
{
    std::vector<std::string> words;
    for (const auto& row : frondivia::AnswerKey)
        words.emplace_back(row.expectedWord);
    std::sort(words.begin(), words.end());
    String expected = " ";
    for (std::size_t i = 0; i < words.size(); ++i)
        expected += words[i] + (i + 1 == words.size() ? " " : i == 7 ? " \r\n " : " - ");
    EXPECT_EQ(form->Label7->Caption(), expected);
}

TEST_F(Window, ButtonsHaveTheirCaptionsFontsAndNoDefault)
{
    const std::tuple<const char*, String, int> cases[] = {
        {"Button3", "Esci", 19}, {"Button4", "Autore", 16}, {"Button1", "Verifica", 19}, {"Button2", "Ricomincia", 16}};
    for (const auto& [name, caption, pixelSize] : cases) {
        const TButton* button = part<TButton>(name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Caption(), caption) << name;
        EXPECT_EQ(button->text().toStdString(), caption) << name << " carries no accelerator";
        EXPECT_EQ(button->font().pixelSize(), pixelSize) << name;
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << name;
        EXPECT_TRUE(button->OnClick) << name;
    }
}

TEST_F(Window, AnswerBoxesShareTheirSettings)
{
    int number = 1;
    for (TEdit* box :
         {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5, form->Edit6, form->Edit7, form->Edit8,
          form->Edit9, form->Edit10, form->Edit11, form->Edit12, form->Edit13, form->Edit14}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->objectName(), QString("Edit%1").arg(number));
        EXPECT_EQ(box->accessibleName(), QString("Casella %1").arg(number));
        EXPECT_EQ(box->CharCase(), ecUpperCase);
        EXPECT_EQ(box->MaxLength(), 10);
        EXPECT_FALSE(box->AutoSize());
        EXPECT_TRUE(box->Text().empty());
        EXPECT_EQ(box->font().pixelSize(), 11);
        EXPECT_TRUE(box->font().bold());
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(255, 0, 0));
        EXPECT_EQ(box->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
        // The longest words fit the box in its font.
        const int room = box->contentsRect().width() - 4;
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance("SCOIATTOLO"), room);
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance("PORCOSPINO"), room);
        ++number;
    }
}

TEST_F(Window, WindowHasItsCaptionBoundsStateAndColour)
{
    EXPECT_EQ(form->objectName(), "Form1");
    EXPECT_EQ(form->windowTitle(), "Frondivia 1");
    EXPECT_EQ(form->Bounds(), QRect(10, -1, 633, 454));
    EXPECT_EQ(form->WindowState(), wsMaximized);
    EXPECT_EQ(form->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(form->font().pixelSize(), 16);
}

TEST_F(Window, GraphicPartsPaintInOrderUnderBoxesAndButtons)
{
    const QStringList graphicOrder{"Label4", "Label1", "Label2", "Bevel2", "Bevel4",
                                   "Image1", "Image2", "Label7", "Bevel5", "Label3"};
    QStringList stacking; // bottom first
    for (QObject* child : form->children())
        if (auto* w = qobject_cast<QWidget*>(child))
            stacking << w->objectName();
    QStringList graphics;
    for (const QString& name : stacking)
        if (graphicOrder.contains(name))
            graphics << name;
    EXPECT_EQ(graphics, graphicOrder);
    const auto lastGraphic = stacking.indexOf("Label3");
    for (const char* name : {"Edit1", "Edit14", "Button1", "Button2", "Button3", "Button4"})
        EXPECT_GT(stacking.indexOf(name), lastGraphic) << name << " lies above every graphic part";
}

TEST_F(Window, TabRunsThroughTheBoxesThenTheButtonsAndRoundAgain)
{
    form->Show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Edit1->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 18; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QStringList expected;
    for (int i = 1; i <= 14; ++i)
        expected << QString("Edit%1").arg(i);
    expected << "Button4"
             << "Button1"
             << "Button2"
             << "Button3"
             << "Edit1";
    EXPECT_EQ(visited, expected);
}

TEST_F(Window, MaximizingMovesAndScalesNothing)
{
    form->showNormal();
    const QRect box = form->Edit8->geometry();
    const QRect picture = form->Image2->geometry();
    form->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(form->Edit8->geometry(), box);
    EXPECT_EQ(form->Image2->geometry(), picture);
}

} // namespace

namespace {

// The picture pixel that window point (x, y) of a stretched pane shows.
QColor pictureAt(const TImage& pane, int x, int y)
{
    const QImage& picture = pane.Picture().image();
    const int px = static_cast<int>(qint64(x - pane.x()) * picture.width() / pane.width());
    const int py = static_cast<int>(qint64(y - pane.y()) * picture.height() / pane.height());
    return picture.pixelColor(px, py);
}

TEST_F(Window, PanesShowTheirPicturesStretchedUnderTheWordList)
{
    ASSERT_EQ(form->Image1->Picture().image().size(), QSize(320, 474));
    ASSERT_EQ(form->Image2->Picture().image().size(), QSize(320, 470));
    const QImage shown = form->grab().toImage();
    int compared = 0;
    for (const TImage* pane : {form->Image1, form->Image2}) {
        for (int y = pane->y(); y < pane->y() + pane->height(); y += 3) {
            for (int x = pane->x(); x < pane->x() + pane->width(); x += 3) {
                if (form->childAt(x, y) != pane)
                    continue; // a box, label, frame or button covers the picture here
                ASSERT_EQ(shown.pixelColor(x, y), pictureAt(*pane, x, y)) << "window point " << x << "," << y;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 15000) << "most of both panes is picture";
    // The right pane, painted later, covers the column where the panes overlap.
    EXPECT_EQ(form->childAt(288, 200), form->Image2);
    // The word list covers the lowest rows of both panes across its width.
    for (const QPoint p : {QPoint(60, 355), QPoint(300, 358), QPoint(540, 360)})
        EXPECT_EQ(form->childAt(p), form->Label7) << p.x() << "," << p.y();
    // The title and the exit button stand on the left page's white patch.
    for (const QWidget* w : {static_cast<QWidget*>(form->Label3), static_cast<QWidget*>(form->Button3)})
        for (const QPoint corner : {w->geometry().topLeft(), w->geometry().bottomRight()})
            EXPECT_EQ(pictureAt(*form->Image1, corner.x(), corner.y()), QColor(Qt::white))
                << w->objectName().toStdString() << " at " << corner.x() << "," << corner.y();
}

TEST_F(Window, EveryBoxLiesWhollyInsideItsPane)
{
    for (int n = 1; n <= 14; ++n) {
        const TEdit* box = form->findChild<TEdit*>(QString("Edit%1").arg(n));
        const TImage* pane = n <= 5 ? form->Image1 : form->Image2;
        EXPECT_TRUE(pane->geometry().contains(box->geometry())) << "Edit" << n;
    }
}

} // namespace

namespace {

TEST_F(Window, ScreenReadersSeeAWindowNamedAfterItsCaption)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Frondivia 1");
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(form->Edit6);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::EditableText);
    EXPECT_EQ(box->text(QAccessible::Name), "Casella 6");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Button1)->text(QAccessible::Name), "Verifica");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Label2)->text(QAccessible::Name), "su 14");
}

} // namespace
