// The main window as its description builds it, on Qt's offscreen platform.
#include "AnswerKey.h"
#include "Unit1.h"

#include "answer_boxes.h"
#include "described_window.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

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

// Where a part shows in its window's client area, scrolled or not.
QRect shownAt(const QWidget& part)
{
    return {part.mapTo(part.window(), QPoint(0, 0)), part.size()};
}

QRect describedRect(const ControlSpec& part)
{
    return {part.left, part.top, part.width, part.height};
}

// Every part where the description puts it. A part that sizes itself (a label
// to its text) keeps only its top left corner; the others keep their size too.
TEST_F(Window, EveryPartIsWhereTheDescriptionPutsIt)
{
    const FormSpec& described = describedWindow();
    int compared = 0;
    for (const ControlSpec& c : described.controls) {
        SCOPED_TRACE(c.name);
        const QWidget* widget = part<QWidget>(c.name.c_str());
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), form->Client());
        const auto* label = std::get_if<LabelSpec>(&c.kind);
        const auto* edit = std::get_if<EditSpec>(&c.kind);
        if (label && label->autoSize)
            EXPECT_EQ(widget->pos(), describedRect(c).topLeft());
        else if (edit && edit->autoSize)
            EXPECT_EQ(QRect(widget->pos(), QSize(widget->width(), c.height)), describedRect(c));
        else
            EXPECT_EQ(widget->geometry(), describedRect(c));
        ++compared;
    }
    EXPECT_EQ(compared, form->Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size())
        << "the window has parts its description does not give";
}

struct LabelCase {
    const char* name;
    String caption;
    int pixelSize;
    QColor color; // invalid: the window text colour
};

TEST_F(Window, LabelsShowTheirTextInTheirFontAndSizeToIt)
{
    const LabelCase cases[] = {
        {"Label3", " Frondivia - 1", 24, {}},
        {"Label7",
         " ALBERO - BACCHE - CIVETTA - CORVO - FUNGHI - GHIANDE - GHIRO - GUFO \r\n"
         " MARMOTTA - PICCHIO - PORCOSPINO - PROCIONE - SCOIATTOLO - STREGA ",
         13,
         {}},
        {"Label4", "", 13, {}},
        {"Label1", "0", 24, QColor(0, 0, 128)},
        {"Label2", "su 14", 24, QColor(0, 128, 0)},
    };
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    for (const auto& c : cases) {
        const TLabel* label = part<TLabel>(c.name);
        ASSERT_NE(label, nullptr);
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

// The runs of rows of an image that hold anything but the background colour,
// each as its first and last row.
std::vector<std::pair<int, int>> inkedRowRuns(const QImage& image, QRgb background)
{
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < image.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixel(x, y) != background;
        if (!inked)
            continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    return runs;
}

// A CR LF in a caption starts a new line, in the described word list and in a
// caption given later: the label paints two lines of text, one under the other,
// and takes the size of the longer line.
TEST_F(Window, ALineBreakInALabelStartsANewLine)
{
    form->Label4->setCaption("uno\r\ncentoventi");
    for (TLabel* label : {form->Label7, form->Label4}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QStringList lines = QString::fromStdString(label->Caption()).split("\r\n");
        ASSERT_EQ(lines.size(), 2);
        const QFontMetrics metrics(label->font());
        EXPECT_EQ(label->height(), 2 * metrics.height());
        EXPECT_LT(label->width(), metrics.horizontalAdvance(lines[0] + lines[1]));
        EXPECT_GE(label->width(), std::max(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1])));
        const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb background = label->palette().color(QPalette::Window).rgb();
        const auto runs = inkedRowRuns(shown, background);
        ASSERT_EQ(runs.size(), 2u) << "runs of rows with text painted";
        for (int line = 0; line < 2; ++line) {
            // Each line in its own row, as wide as its own text.
            const auto [top, bottom] = runs[static_cast<std::size_t>(line)];
            EXPECT_GE(top, line * metrics.height()) << "line " << line;
            EXPECT_LT(bottom, (line + 1) * metrics.height()) << "line " << line;
            int right = 0;
            for (int y = top; y <= bottom; ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixel(x, y) != background)
                        right = std::max(right, x);
            QString text = lines[line];
            while (text.endsWith(' '))
                text.chop(1);
            EXPECT_NEAR(right + 1, metrics.horizontalAdvance(text), 2)
                << "line " << line << " ends where its text does";
        }
    }
}

// Every kind of line break starts a new line, as the page shows it too.
TEST_F(Window, ALoneCarriageReturnOrLineFeedStartsANewLineToo)
{
    const QFontMetrics metrics(form->Label4->font());
    for (const char* caption : {"uno\rcentoventi", "uno\ncentoventi"}) {
        form->Label4->setCaption(caption);
        EXPECT_EQ(form->Label4->text(), "uno\ncentoventi");
        EXPECT_EQ(form->Label4->height(), 2 * metrics.height());
    }
    form->Label4->setCaption({});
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

// The answer key names every box of the window once, and nothing else.
TEST_F(Window, AnswerKeyNamesEveryBoxOfTheWindow)
{
    std::set<QString> boxes, named;
    for (const TEdit* box : form->findChildren<TEdit*>())
        boxes.insert(box->objectName());
    for (const auto& row : frondivia::AnswerKey)
        named.insert(QString::fromUtf8(row.box.data(), static_cast<qsizetype>(row.box.size())));
    EXPECT_EQ(named.size(), frondivia::BoxCount) << "a box is named twice";
    EXPECT_EQ(named, boxes);
}

TEST_F(Window, AnswerBoxesShareTheirSettings)
{
    int number = 1;
    for (TEdit* box : answerBoxes(*form)) {
        SCOPED_TRACE(box->objectName().toStdString());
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
    const FormSpec& described = describedWindow();
    EXPECT_EQ(form->Bounds(), QRect(described.left, described.top, described.width, described.height));
    EXPECT_EQ(form->WindowState(), wsMaximized);
    EXPECT_EQ(form->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(form->font().pixelSize(), 16);
}

// Graphic parts paint in the order the description gives them.
TEST_F(Window, GraphicPartsPaintInOrderUnderBoxesAndButtons)
{
    QStringList graphicOrder, windowed;
    for (const ControlSpec& c : describedWindow().controls)
        (c.windowed() ? windowed : graphicOrder) << QString::fromStdString(c.name);
    ASSERT_FALSE(graphicOrder.isEmpty());
    QStringList stacking; // bottom first
    for (QObject* child : form->Client()->children())
        if (auto* w = qobject_cast<QWidget*>(child))
            stacking << w->objectName();
    QStringList graphics;
    for (const QString& name : stacking)
        if (graphicOrder.contains(name))
            graphics << name;
    EXPECT_EQ(graphics, graphicOrder);
    const auto lastGraphic = stacking.indexOf(graphicOrder.last());
    for (const QString& name : windowed)
        EXPECT_GT(stacking.indexOf(name), lastGraphic) << name.toStdString() << " lies above every graphic part";
}

TEST_F(Window, TabRunsThroughTheBoxesThenTheButtonsAndRoundAgain)
{
    form->Show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const FormSpec& described = describedWindow();
    QStringList expected;
    for (const std::size_t i : described.tabOrder)
        expected << QString::fromStdString(described.controls[i].name);
    ASSERT_FALSE(expected.isEmpty());
    expected << expected.first();
    part<QWidget>(expected.first().toUtf8().constData())->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    while (visited.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, expected);
}

// The described place and size are those of the first restore; after that
// the window comes back where the player last had it.
TEST_F(Window, RestoringTakesTheDescribedPlaceOnlyTheFirstTime)
{
    const auto restored = [&] {
        QWindow* window = form->windowHandle();
        return window ? window->frameGeometry() : QRect();
    };
    const auto settle = [&](Qt::WindowState state) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowHandle()->windowState() == state; }));
        QApplication::processEvents();
    };
    form->Show();
    settle(Qt::WindowMaximized);
    form->showNormal();
    settle(Qt::WindowNoState);
    // (Qt's offscreen screen keeps a window's frame from reaching above its top.)
    EXPECT_EQ(restored().size(), form->Bounds().size()) << "the first restore";
    EXPECT_EQ(restored().x(), form->Bounds().x()) << "the first restore";

    const QRect moved(120, 80, 700, 500);
    form->setGeometry(moved.marginsRemoved(form->windowHandle()->frameMargins()));
    QApplication::processEvents();
    ASSERT_EQ(restored(), moved);
    for (int round = 1; round <= 2; ++round) {
        form->showMaximized();
        settle(Qt::WindowMaximized);
        form->showNormal();
        settle(Qt::WindowNoState);
        EXPECT_EQ(restored(), moved) << "restore " << round + 1;
    }
}

// On a screen smaller than the window, the form scrolls: the keyboard reaches
// every box and button and each comes into view as it takes the focus.
TEST_F(Window, SmallerThanItsPartsTheFormScrollsToTheFocus)
{
    form->showNormal();
    form->resize(400, 300);
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QRect view = form->rect();
    for (const QScrollBar* bar : form->findChildren<QScrollBar*>()) {
        EXPECT_TRUE(bar->isVisible());
        view = bar->orientation() == Qt::Vertical ? view.adjusted(0, 0, -bar->width(), 0)
                                                  : view.adjusted(0, 0, 0, -bar->height());
    }
    ASSERT_LT(view.width(), 400) << "a vertical scroll bar";
    ASSERT_LT(view.height(), 300) << "a horizontal scroll bar";
    form->Edit1->setFocus();
    for (int i = 0; i < 18; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(view.contains(shownAt(*focused))) << focused->objectName().toStdString() << " out of view";
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // The score beside "Verifica" comes into view with it.
    form->Button1->setFocus();
    EXPECT_TRUE(view.contains(shownAt(*form->Label1)));
    // Given room again, nothing is scrolled and there are no scroll bars.
    form->resize(700, 500);
    QApplication::processEvents();
    for (const QScrollBar* bar : form->findChildren<QScrollBar*>())
        EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(shownAt(*form->Button2), QRect(496, 392, 97, 33));
    EXPECT_EQ(shownAt(*form->Image1), QRect(16, 0, 273, 361));
    EXPECT_EQ(shownAt(*form->Label3).topLeft(), QPoint(40, 56));
}

// Made smaller than its parts while a box far down has the focus, the form
// keeps that box focused and brings it into view.
TEST_F(Window, ShrunkWithABoxFocusedTheFormKeepsTheFocusInView)
{
    form->showNormal();
    form->resize(700, 500);
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Edit14->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->Edit14);
    form->resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form->Edit14);
    QRect view = form->rect();
    for (const QScrollBar* bar : form->findChildren<QScrollBar*>())
        if (bar->isVisible())
            view = bar->orientation() == Qt::Vertical ? view.adjusted(0, 0, -bar->width(), 0)
                                                      : view.adjusted(0, 0, 0, -bar->height());
    ASSERT_LT(view.width(), 300) << "a vertical scroll bar";
    EXPECT_TRUE(view.contains(shownAt(*form->Edit14))) << "Edit14 out of view";
    QTest::keyClick(form->Edit14, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Button4) << "the Tab order goes on";
}

TEST_F(Window, AtItsDescribedSizeTheFormDoesNotScroll)
{
    form->showNormal();
    form->resize(593, 425); // exactly the parts' extent
    QApplication::processEvents();
    for (const QScrollBar* bar : form->findChildren<QScrollBar*>())
        EXPECT_FALSE(bar->isVisible());
    form->Button2->setFocus();
    EXPECT_EQ(shownAt(*form->Button2), QRect(496, 392, 97, 33));
    EXPECT_EQ(shownAt(*form->Edit1), QRect(192, 48, 89, 25));
}

TEST_F(Window, MaximizingMovesAndScalesNothing)
{
    form->showNormal();
    const QRect box = shownAt(*form->Edit8);
    const QRect picture = shownAt(*form->Image2);
    form->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(shownAt(*form->Edit8), box);
    EXPECT_EQ(shownAt(*form->Image2), picture);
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
    const QRect left = form->Image1->geometry(), right = form->Image2->geometry();
    ASSERT_LE(right.left(), left.right()) << "the panes overlap";
    EXPECT_EQ(form->childAt(right.left(), right.center().y()), form->Image2);
    // The word list covers the lowest rows of both panes across its width.
    const QRect words = form->Label7->geometry();
    for (const int x : {words.left() + 2, words.center().x(), words.right() - 2}) {
        const QPoint p(x, words.top() + 2);
        ASSERT_TRUE(left.contains(p) || right.contains(p)) << "a pane lies under " << x << "," << p.y();
        EXPECT_EQ(form->childAt(p), form->Label7) << p.x() << "," << p.y();
    }
    // The title and the exit button stand on the left page's white patch.
    for (const QWidget* w : {static_cast<QWidget*>(form->Label3), static_cast<QWidget*>(form->Button3)})
        for (const QPoint corner : {w->geometry().topLeft(), w->geometry().bottomRight()})
            EXPECT_EQ(pictureAt(*form->Image1, corner.x(), corner.y()), QColor(Qt::white))
                << w->objectName().toStdString() << " at " << corner.x() << "," << corner.y();
}

// The stand-in font draws the title wider than the old one did: the title is
// condensed to its described width, and the page's white patch shows around it.
TEST_F(Window, TitleKeepsItsWidthWithWhiteAroundIt)
{
    const TLabel& title = *form->Label3;
    EXPECT_LE(title.width(), 123);
    EXPECT_EQ(title.size(), title.sizeHint()) << "the whole caption shows";
    const QImage shown = form->grab().toImage();
    const int middle = title.y() + title.height() / 2;
    for (int x = title.geometry().right() + 1; x <= title.geometry().right() + 3; ++x) {
        EXPECT_EQ(form->childAt(x, middle), form->Image1) << x;
        EXPECT_EQ(shown.pixelColor(x, middle), QColor(Qt::white)) << "right of the title, at " << x;
    }
    EXPECT_EQ(shown.pixelColor(title.x() - 1, middle), QColor(Qt::white)) << "left of the title";
}

// A label is condensed only where the stand-in font draws its caption wider
// than the label's described width; then it keeps to that width. Which ones are,
// as measured with the stand-in font: the title alone (the word list fits, and
// "su 14", the score and the empty author label are left as they are drawn).
TEST_F(Window, OnlyLabelsDrawnTooWideAreCondensed)
{
    struct Described {
        const char* name;
        int width;
        bool condensed;
    };
    const Described labels[] = {{"Label3", 123, true},
                                {"Label7", 487, false},
                                {"Label4", 3, false},
                                {"Label1", 13, false},
                                {"Label2", 57, false}};
    for (const Described& described : labels) {
        const TLabel* label = part<TLabel>(described.name);
        ASSERT_NE(label, nullptr);
        if (described.condensed) {
            EXPECT_LT(label->font().stretch(), 100) << described.name;
            EXPECT_LE(label->width(), described.width) << described.name;
        } else {
            EXPECT_EQ(label->font().stretch(), QFont::AnyStretch) << described.name;
        }
    }
}

// Faces that stand in for one another differ by a pixel of rounding and by a few
// per cent: only a caption drawn wider than both is too wide.
TEST(DrawnTooWide, AllowsAPixelAndFourPerCent)
{
    struct Case {
        double drawn;
        int width;
        bool tooWide;
    };
    const Case cases[] = {
        {123, 123, false}, {124, 123, false}, // a pixel of rounding
        {127, 123, false},                    // 3.3 % wider
        {128, 123, true},                     // 4.1 % wider
        {11, 10, false},                      // 10 % wider, but only a pixel
        {12, 10, true},    {500, 487, false}, {507, 487, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawnTooWide(c.drawn, c.width), c.tooWide) << c.drawn << " drawn for " << c.width;
}

// Boxes 1 to 5 lie on the left page, the others on the right one.
TEST_F(Window, EveryBoxLiesWhollyInsideItsPane)
{
    const auto boxes = answerBoxes(*form);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const TImage* pane = i < 5 ? form->Image1 : form->Image2;
        EXPECT_TRUE(pane->geometry().contains(boxes[i]->geometry())) << boxes[i]->objectName().toStdString();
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

// Each picture is a graphic named after its scene, never after the words
// asked for; each box says where it lies. The texts are the description's.
TEST_F(Window, ScreenReadersHearThePicturesAndWhereEachBoxLies)
{
    const FormSpec& described = describedWindow();
    for (const ControlSpec& c : described.controls) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(part<QWidget>(c.name.c_str()));
        ASSERT_NE(read, nullptr);
        if (std::holds_alternative<ImageSpec>(c.kind)) {
            EXPECT_EQ(read->role(), QAccessible::Graphic);
            EXPECT_EQ(read->text(QAccessible::Name), QString::fromStdString(c.accessibleName));
            EXPECT_TRUE(QString::fromStdString(c.accessibleName).startsWith("Pagina "));
        }
        if (std::holds_alternative<EditSpec>(c.kind)) {
            const QString where = QString::fromStdString(c.accessibleDescription);
            EXPECT_EQ(read->text(QAccessible::Description), where);
            // Where the box lies on its page: which page, how high, which third across.
            const auto pane = std::find_if(described.controls.begin(), described.controls.end(), [&](const auto& p) {
                return std::holds_alternative<ImageSpec>(p.kind) && c.left >= p.left && c.left < p.left + p.width;
            });
            ASSERT_NE(pane, described.controls.end());
            EXPECT_TRUE(where.startsWith(pane->left < 100 ? "pagina sinistra, " : "pagina destra, ")) << pane->name;
            const int middle = c.top + c.height / 2;
            const bool high = where.contains("in alto");
            const bool halfway = where.contains(QString::fromUtf8("met\u00e0"));
            const bool low = where.contains("in basso") || where.contains("in fondo");
            EXPECT_EQ(std::tuple(high, halfway, low),
                      std::tuple(middle < 110, middle >= 110 && middle < 280, middle >= 280))
                << "at height " << middle;
            const double across = (c.left + c.width / 2.0 - pane->left) / pane->width;
            EXPECT_TRUE(where.contains(across < 1 / 3.0   ? "a sinistra"
                                       : across < 2 / 3.0 ? "al centro"
                                                          : "a destra"))
                << across << " of the way across";
        }
        const QString said = read->text(QAccessible::Name) + " " + read->text(QAccessible::Description);
        for (const auto& row : frondivia::AnswerKey) {
            if (std::holds_alternative<LabelSpec>(c.kind))
                break; // the word list names them all, as it must
            const QString word = QString::fromUtf8(row.expectedWord.data(), qsizetype(row.expectedWord.size()));
            EXPECT_FALSE(
                said.contains(QRegularExpression("\\b" + word + "\\b", QRegularExpression::CaseInsensitiveOption)))
                << "names " << row.expectedWord;
        }
    }
}

// The score is read out of 14 (announced so over AT-SPI, see
// e2e/screen_reader.py); the label itself still shows the bare number beside
// "su 14".
TEST_F(Window, TheScoreIsReadOutOf14)
{
    QAccessibleInterface* score = QAccessible::queryAccessibleInterface(form->Label1);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text(QAccessible::Name), "0 su 14");
    form->Edit1->setText("GUFO");
    form->Button1Click(form->Button1);
    EXPECT_EQ(score->text(QAccessible::Name), "1 su 14");
    EXPECT_EQ(form->Label1->text(), "1");
    form->Button2Click(form->Button2);
    EXPECT_EQ(score->text(QAccessible::Name), "0 su 14");
    EXPECT_EQ(form->Label1->text(), "0");
}

// The title is read first, the score after the word list; the boxes and
// buttons in tab order after the pictures.
TEST_F(Window, ScreenReadersReadTheTitleFirst)
{
    // The window's one child (while nothing scrolls) holds the parts, and
    // knows the window as its parent.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    ASSERT_EQ(window->childCount(), 1);
    QAccessibleInterface* parts = window->child(0);
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->parent(), window);
    EXPECT_EQ(window->indexOfChild(parts), 0);
    QStringList order;
    for (int i = 0; i < parts->childCount(); ++i) {
        const QAccessibleInterface* child = parts->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(parts->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), parts);
        order << child->object()->objectName();
    }
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(order.first(), "Label3");
    EXPECT_LT(order.indexOf("Label7"), order.indexOf("Label1"));
    EXPECT_LT(order.indexOf("Label1"), order.indexOf("Image1"));
    EXPECT_LT(order.indexOf("Image2"), order.indexOf("Edit1"));
    EXPECT_EQ(order.indexOf("Edit14") + 1, order.indexOf("Button4"));
}

} // namespace

namespace {

// The window, with the frame its window manager reports set by the test.
class FramedWindow : public TForm1 {
public:
    QMargins frame;

protected:
    QMargins ReportedFrame() const override { return frame; }
};

// Restored from maximized, the window takes its described outer place and size
// by the frame the window manager reports, also when that frame is reported
// only after the window was placed; moves by the user then stay.
TEST(RestoredWindow, TakesItsOuterBoundsByTheFrameTheWindowManagerReports)
{
    const FormSpec& described = describedWindow();
    const QRect outer(described.left, described.top, described.width, described.height);
    FramedWindow form;
    form.frame = QMargins(4, 24, 4, 4);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(form.isMaximized());

    form.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(form.geometry(), outer.marginsRemoved(form.frame)) << "restored";

    // The window manager frames the window anew and tells its new size late,
    // moving the window as it does.
    form.frame = QMargins(6, 30, 6, 6);
    form.move(form.pos() + QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(form.geometry(), outer.marginsRemoved(form.frame)) << "after the frame changed";

    const QPoint moved = form.pos() + QPoint(40, 25);
    form.move(moved);
    QApplication::processEvents();
    EXPECT_EQ(form.pos(), moved) << "moved by the user";
}

} // namespace
