// Whatever way text reaches an answer box, the box holds at most ten characters,
// all letters capitals, and no control characters.
#include "AccessibleEdit.h"
#include "Unit1.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#ifdef FRONDIVIA_HAVE_QTDBUS
#include "AtSpiGuard.h"

#include <QDBusVariant>
#endif
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <set>

namespace {

using Channel = std::function<void(TEdit&, const QString&)>;

// A route by which text reaches a box. The name labels test output and is used to pick routes in
// tests further down.
struct ChannelCase {
    const char* name;
    Channel deliver;
    friend void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }
};

// One key press per character as a reader sees it (a flag is one), as a
// keyboard, its layout or an emoji picker would send it.
void typeKeys(TEdit& box, const QString& text)
{
    // Grapheme boundaries split the text into what a reader sees as one character. A two-part
    // flag, or a letter with a combining accent, goes as one key event carrying all its code
    // units. The loop stops when toNextBoundary returns -1 at the end of the text.
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0, end = clusters.toNextBoundary(); end > start;
         start = end, end = clusters.toNextBoundary()) {
        const QString typed = text.mid(start, end - start);
        const QChar c = typed.at(0);
        // Tab and line breaks get their own key codes, so the box gets them as those keys. Every
        // other cluster goes as Key_unknown carrying its text.
        const int key = c == '\t' ? Qt::Key_Tab : (c == '\r' || c == '\n') ? Qt::Key_Return : Qt::Key_unknown;
        // Press and release are both sent synchronously with sendEvent, so the box has handled
        // each key before the next one.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QApplication::sendEvent(&box, &release);
    }
}

// Every route a test can use. BoxInput runs each input through all of them, and later tests pick
// routes by these exact names, so a renamed entry breaks those lookups.
const ChannelCase channels[] = {
    {"Typing", typeKeys},
    {"Pasting",
     [](TEdit& box, const QString& text) {
         // Calls the paste() slot directly. The next route puts the same text on the clipboard but
         // reaches it through Ctrl+V.
         QApplication::clipboard()->setText(text);
         box.paste();
     }},
    {"PastingWithTheKeyboard",
     [](TEdit& box, const QString& text) {
         QApplication::clipboard()->setText(text);
         QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
     }},
    {"PastingFromTheContextMenu",
     [](TEdit& box, const QString& text) {
         QApplication::clipboard()->setText(text);
         // A mouse context-menu event at (2, 2) opens the box's menu. The paste action is then
         // found by text starting with "&Paste", which depends on the menu's English texts.
         QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
         QApplication::sendEvent(&box, &event);
         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
         ASSERT_NE(menu, nullptr);
         const auto actions = menu->actions();
         const auto paste = std::find_if(actions.begin(), actions.end(),
                                         [](const QAction* a) { return a->text().startsWith("&Paste"); });
         ASSERT_NE(paste, actions.end());
         (*paste)->trigger();
         // Closed so that the popup does not stay open into the next delivery.
         menu->close();
     }},
    {"Dropping",
     [](TEdit& box, const QString& text) {
         // Drag enter, then drop, both at the box's centre as a copy action. A drop goes in at the
         // pointer, not at the caret.
         QMimeData data;
         data.setText(text);
         const QPointF at(box.width() / 2.0, box.height() / 2.0);
         QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&box, &enter);
         QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&box, &drop);
     }},
    {"InputMethod",
     [](TEdit& box, const QString& text) {
         // The text first arrives as a preedit string still being composed, then as the commit
         // string, as when an input method finishes a composition.
         QInputMethodEvent preedit(text, {});
         QApplication::sendEvent(&box, &preedit);
         QInputMethodEvent commit;
         commit.setCommitString(text);
         QApplication::sendEvent(&box, &commit);
     }},
    {"AssistiveTechnology",
     [](TEdit& box, const QString& text) {
         // Setting Value replaces the whole text, unlike the next route, which inserts at place 0
         // through the editable-text interface.
         QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
         ASSERT_NE(iface, nullptr);
         iface->setText(QAccessible::Value, text);
     }},
    {"AssistiveEditing",
     [](TEdit& box, const QString& text) {
         QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
         ASSERT_NE(iface, nullptr);
         ASSERT_NE(iface->editableTextInterface(), nullptr);
         iface->editableTextInterface()->insertText(0, text);
     }},
    {"ProgramViaQLineEdit", [](TEdit& box, const QString& text) { static_cast<QLineEdit&>(box).setText(text); }},
    {"ProgramViaText", [](TEdit& box, const QString& text) { box.setText(text.toStdString()); }},
};

// offered is what a route delivers to an empty box; held is the whole text the box must hold
// afterwards.
struct InputCase {
    const char* name;
    QString offered;
    QString held;
    friend void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }
};

// The rows show the limit counting code points, not UTF-16 units or what a reader sees. Nine a
// plus the owl is 10 and fits. Eight a plus a two-code-point flag is 10 and fits, but nine a plus
// the flag would be 11, so the flag is refused whole. "e" plus a combining accent after nine a is
// refused with its letter. ß becomes SS, which needs two places. Invisible characters are dropped
// and take no room.
const InputCase inputs[] = {
    {"LowerCase", "gufo", "GUFO"},
    {"ExactlyTen", "scoiattolo", "SCOIATTOLO"},
    {"Eleven", "porcospinoX", "PORCOSPINO"},
    {"Accented", "àèéìòù", "ÀÈÉÌÒÙ"},
    {"Cyrillic", "сова", "СОВА"},
    {"SharpSGrowsWhenCapitalised", "straße", "STRASSE"},
    {"SharpSPastTheLimitRefused", "aaaaaaaaaß", "AAAAAAAAA"},
    {"TabsAndLineBreaks", "gu\tfo\r\n", "GUFO"},
    {"SpacesKept", " gufo ", " GUFO "},
    {"DigitsAndPunctuation", "1-2 ok!", "1-2 OK!"},
    {"CharacterOutsideTheBasicPlaneCountsOnce", "aaaaaaaaa\U0001F989", "AAAAAAAAA\U0001F989"},
    {"CharacterOutsideTheBasicPlanePastTheLimit", "aaaaaaaaaa\U0001F989", "AAAAAAAAAA"},
    // A character as a reader sees it goes in whole or not at all.
    {"FlagPastTheLimitRefusedWhole", "aaaaaaaaa\U0001F1EE\U0001F1F9", "AAAAAAAAA"},
    {"FlagWithinTheLimit", "aaaaaaaa\U0001F1EE\U0001F1F9", "AAAAAAAA\U0001F1EE\U0001F1F9"},
    {"AccentPastTheLimitRefusedWithItsLetter", "aaaaaaaaae\u0301", "AAAAAAAAA"},
    // What the box shows is what it holds: characters nobody sees never get in.
    {"ZeroWidthSpace", "gu\u200Bfo", "GUFO"},
    {"SoftHyphen", "bac\u00ADche", "BACCHE"},
    // A direction override on purpose: the box must drop it.
    // NOLINTNEXTLINE(misc-misleading-bidirectional)
    {"RightToLeftOverride", "\u202Eenoicorp", "ENOICORP"},
    {"JoinersAndByteOrderMark", "\uFEFFgu\u200Dfo\u200C", "GUFO"},
    // A direction override on purpose: the box must drop it.
    // NOLINTNEXTLINE(misc-misleading-bidirectional)
    {"DirectionMarksAndIsolates", "\u200Eg\u2066u\u2069f\u200Fo\u061C", "GUFO"},
    {"InvisibleCharactersTakeNoRoom", "s\u200Bc\u200Bo\u200Bi\u200Ba\u200Bt\u200Bt\u200Bo\u200Bl\u200Bo", "SCOIATTOLO"},
};

// Every channel and input pair shares one TForm1, made in SetUpTestSuite and deleted in
// TearDownTestSuite. Each test therefore clears box 3 and focuses it first, so that no result
// depends on which test ran before.
class BoxInput : public ::testing::TestWithParam<std::tuple<ChannelCase, InputCase>> {
protected:
    static void SetUpTestSuite() { form = new TForm1; }
    static void TearDownTestSuite()
    {
        delete form;
        form = nullptr;
    }
    static TForm1* form;
};

TForm1* BoxInput::form = nullptr;

TEST_P(BoxInput, HoldsAtMostTenCapitals)
{
    const auto& [channel, input] = GetParam();
    TEdit& box = *form->Edit3;
    box.setText({});
    box.setFocus();
    channel.deliver(box, input.offered);
    // Compared as QString so that the failure message can show the offered text.
    EXPECT_EQ(QString::fromStdString(box.Text()), input.held)
        << channel.name << " of '" << input.offered.toStdString() << "'";
}

// Combine pairs every channel with every input. Each name joins the two names with an underscore,
// for example Pasting_LowerCase.
INSTANTIATE_TEST_SUITE_P(Channels, BoxInput,
                         ::testing::Combine(::testing::ValuesIn(channels), ::testing::ValuesIn(inputs)),
                         [](const ::testing::TestParamInfo<BoxInput::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST(HugeInput, AMegabyteStaysTenCharactersByEveryChannel)
{
    TForm1 form;
    // 1 << 20 is 1048576 'z' characters, followed by a line break. Every route except typing must
    // cut this to ten capitals.
    const QString huge = QString(1 << 20, QChar('z')) + "\n";
    for (const auto& channel : channels) {
        if (std::string_view(channel.name) == "Typing")
            continue; // a megabyte of key presses is no test of the box
        // The same box serves every channel, so it is cleared before each one.
        form.Edit11->setText({});
        channel.deliver(*form.Edit11, huge);
        EXPECT_EQ(form.Edit11->Text(), "ZZZZZZZZZZ") << channel.name;
    }
}

// A row for typing in mid-text. The cursor is counted in UTF-16 units, so a character outside the
// basic plane moves it by 2.
struct MidTextCase {
    const char* name;
    QString before; // typed first, the cursor then at its end
    int left;       // Left presses from there
    QString typed;  // then typed, one key a character
    QString held;
    int cursor; // in UTF-16 units, as the box counts
};

// A character typed in the middle of the text goes in where the cursor is,
// rewritten as the box admits it, and the cursor stays just after it: the
// next key types after it, not at the end.
TEST(TypingMidText, KeepsTheCursorAfterWhatWasTyped)
{
    // Worked rows. In SharpSBecomesTwoCapitals, "sta" leaves the cursor at 3, and one Left moves
    // it to 2. ß goes in as SS at 2..4 (cursor 4), then e as E (cursor 5), giving STSSEA. In
    // AfterACharacterOutsideTheBasicPlane, two Lefts from 4 stop at 2, right after the owl. In
    // RefusedInAFullBox, nothing goes in and the cursor stays at 5.
    const MidTextCase cases[] = {
        {"LowerCaseLetters", "go", 1, "uf", "GUFO", 3},
        {"AtTheStart", "ufo", 3, "g", "GUFO", 1},
        {"SharpSBecomesTwoCapitals", "sta", 1, "ße", "STSSEA", 5},
        {"AfterACharacterOutsideTheBasicPlane", "\U0001F989fo", 2, "gu", "\U0001F989GUFO", 4},
        {"RefusedInAFullBox", "abcdefghij", 5, "xy", "ABCDEFGHIJ", 5},
    };
    // One form and box 7 serve every row. Each row clears the box, and SCOPED_TRACE names the row
    // on failure.
    TForm1 form;
    TEdit& box = *form.Edit7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box.setText({});
        typeKeys(box, c.before);
        for (int i = 0; i < c.left; ++i)
            QTest::keyClick(&box, Qt::Key_Left);
        typeKeys(box, c.typed);
        EXPECT_EQ(QString::fromStdString(box.Text()), c.held);
        EXPECT_EQ(box.cursorPosition(), c.cursor);
    }
}

// Text pasted before text it repeats: the cursor lands right after what went
// in, even where the box changed it, so the next key types there.
TEST(PastingMidText, KeepsTheCursorAfterWhatWasPasted)
{
    TForm1 form;
    TEdit& box = *form.Edit1;
    box.setText("GUFO");
    box.setFocus();
    // The cursor sits before GUFO. The clipboard holds five UTF-16 units, but only four letters
    // get in, so the cursor must end at 4, not 5. The typed x then lands between the two copies.
    box.setCursorPosition(0);
    QApplication::clipboard()->setText("GUFO\u200B");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "GUFOGUFO");
    EXPECT_EQ(box.cursorPosition(), 4);
    typeKeys(box, "x");
    EXPECT_EQ(box.Text(), "GUFOXGUFO");
}

// Backspace after a flag takes all of it, as one edit that can be undone;
// after an accent, only the accent.
TEST(Backspace, NeverLeavesHalfAFlag)
{
    TForm1 form;
    TEdit& box = *form.Edit1;
    box.setFocus();
    // The flag is two code points and four UTF-16 units. One Backspace must take all four, leaving
    // AB with the cursor at 2, and one Ctrl+Z must bring the whole flag back.
    typeKeys(box, "ab\U0001F1EE\U0001F1F9");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "AB");
    EXPECT_EQ(box.cursorPosition(), 2);
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "AB\U0001F1EE\U0001F1F9");
    box.setText("ABE\u0301");
    // end(false) moves the cursor to the end without selecting. Backspace then removes only the
    // combining accent, leaving the E before it.
    box.end(false);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "ABE");
}

// A lone surrogate (half of a character outside the basic plane) is no
// character: no route puts it, or anything made of it, in a box.
TEST(LoneSurrogates, NeitherShownNorHeld)
{
    TForm1 form;
    TEdit& box = *form.Edit1;
    // 0xD83D is a high surrogate with no low one after it, and 0xDC00 a low one with no high one
    // before it, so both stand alone. Only "gufo" in capitals may remain, both through Text() and
    // through QLineEdit's text().
    const QString offered = QString(QChar(0xD83D)) + "gufo" + QChar(0xDC00);
    for (const auto& channel : channels) {
        if (std::string_view(channel.name) == "ProgramViaText")
            continue; // the program's text is UTF-8, which cannot carry one
        SCOPED_TRACE(channel.name);
        box.setText({});
        box.setFocus();
        channel.deliver(box, offered);
        EXPECT_EQ(box.Text(), "GUFO");
        EXPECT_EQ(box.text(), "GUFO");
    }
}

// Whatever way text went in, and in whatever case, the edit can be undone and
// redone as in any text box: with the keys, and from the context menu.
TEST(Undo, EveryEditCanBeUndoneAndRedone)
{
    // Each row holds a label, the name of the channel to use, the offered text and the text the
    // box must then hold.
    const std::tuple<const char*, const char*, QString, String> cases[] = {
        {"typing small letters", "Typing", "gufo", "GUFO"},
        {"typing capitals", "Typing", "GUFO", "GUFO"},
        {"typing past the limit", "Typing", "scoiattolone", "SCOIATTOLO"},
        {"typing a letter whose capital is two", "Typing", "stra\u00DFe", "STRASSE"},
        {"pasting small letters", "PastingWithTheKeyboard", "gufo", "GUFO"},
        {"pasting invisible characters", "PastingWithTheKeyboard", "gu\u200Bfo", "GUFO"},
        {"pasting from the context menu", "PastingFromTheContextMenu", "gufo", "GUFO"},
        {"dropping", "Dropping", "gufo", "GUFO"},
        {"an input method", "InputMethod", "gufo", "GUFO"},
        {"assistive technology", "AssistiveEditing", "gufo", "GUFO"},
    };
    TForm1 form;
    TEdit& box = *form.Edit1;
    for (const auto& [name, route, offered, held] : cases) {
        SCOPED_TRACE(name);
        box.setText("");
        box.setFocus();
        const std::string_view wanted = route; // a structured binding cannot be captured in C++20
        // Finds the channel by its name. The ASSERT stops the test if a name in this table no
        // longer matches any entry in channels.
        const auto channel = std::find_if(std::begin(channels), std::end(channels),
                                          [wanted](const ChannelCase& c) { return c.name == wanted; });
        ASSERT_NE(channel, std::end(channels));
        channel->deliver(box, offered);
        ASSERT_EQ(box.Text(), held);
        // A fresh standard menu, deleted with the unique_ptr at the end of the iteration. Its
        // first action must be Undo, and it must be enabled, which shows the delivery went onto
        // the box's undo stack.
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        ASSERT_FALSE(menu->actions().empty());
        const QAction* undo = menu->actions().front();
        ASSERT_TRUE(undo->text().startsWith("&Undo")) << undo->text().toStdString();
        EXPECT_TRUE(undo->isEnabled()) << "the context menu offers Undo";
        // One Ctrl+Z must undo the whole delivery back to empty, and Ctrl+Shift+Z must redo it.
        // The undo() and redo() slots must then do the same.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box.Text(), "") << "Ctrl+Z";
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(box.Text(), held) << "Ctrl+Shift+Z";
        box.undo();
        EXPECT_EQ(box.Text(), "") << "Undo";
        box.redo();
        EXPECT_EQ(box.Text(), held) << "Redo";
    }
}

// A character that would take a full box past its limit is refused wherever it
// would go, by every way of entering it: nothing already in the box is lost.
TEST(FullBox, RefusesWhatWouldPassTheLimitAndKeepsWhatItHolds)
{
    TForm1 form;
    // Box 9 holds nine letters with the cursor at the start (home(false) moves without selecting).
    // One more character fits, but ß, whose capital is two letters, would make eleven.
    TEdit& box = *form.Edit9;
    // The ways that insert at the caret (or, dropping, at the pointer); the others set whole texts.
    const std::set<std::string_view> inserting{
        "Typing",   "Pasting",     "PastingWithTheKeyboard", "PastingFromTheContextMenu",
        "Dropping", "InputMethod", "AssistiveEditing"};
    // Routes that set the whole text are skipped, since they replace rather than insert.
    for (const auto& channel : channels) {
        if (!inserting.contains(channel.name))
            continue;
        SCOPED_TRACE(channel.name);
        box.setText("ABCDEFGHI");
        box.setFocus();
        box.home(false);
        channel.deliver(box, "\u00DF"); // ß, whose capital is SS
        EXPECT_EQ(box.Text(), "ABCDEFGHI");
        // Delivering "ßx" as one change must refuse all of it, not just the ß.
        if (std::string_view(channel.name) != "Typing") { // one key is one change
            channel.deliver(box, "\u00DFx");
            EXPECT_EQ(box.Text(), "ABCDEFGHI") << "what follows a refused character in one change is refused with it";
        }
        // x must still go in. Where it lands depends on the route (the caret at the start, or the
        // drop point), so only its presence and the count of ten are checked.
        channel.deliver(box, "x");
        EXPECT_EQ(characterCount(box.Text()), 10u) << box.Text();
        EXPECT_NE(box.Text().find('X'), String::npos) << "one more character still fits";
    }
}

// A character the full box refuses, typed or pasted over a selection, changes
// nothing: the selection it would have replaced stays.
TEST(FullBox, ARefusedCharacterKeepsTheSelection)
{
    TForm1 form;
    TEdit& box = *form.Edit10;
    // Each route starts from ten typed letters, with Shift+Left selecting the last one, J. ß would
    // put two letters in place of one, making eleven, so it is refused and J stays selected. k
    // fits and replaces J.
    for (const char* route : {"Typing", "PastingWithTheKeyboard", "PastingFromTheContextMenu"}) {
        SCOPED_TRACE(route);
        const auto channel = std::find_if(std::begin(channels), std::end(channels),
                                          [route](const ChannelCase& c) { return c.name == std::string_view(route); });
        ASSERT_NE(channel, std::end(channels));
        box.setText({});
        box.setFocus();
        typeKeys(box, "abcdefghij");
        QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_EQ(box.selectedText(), QString("J"));
        channel->deliver(box, "\u00DF"); // ß: its capital SS does not fit in place of one letter
        EXPECT_EQ(box.Text(), "ABCDEFGHIJ");
        EXPECT_EQ(box.selectedText(), QString("J"));
        channel->deliver(box, "k");
        EXPECT_EQ(box.Text(), "ABCDEFGHIK") << "a character that fits still replaces the selection";
    }
}

// Assistive technology may send any place and any range: the box keeps only
// what it admits, and what it held stays unless the call deletes it.
TEST(AssistiveTechnology, PlacesAndRangesOutsideTheTextAreBroughtInside)
{
    using Edit = std::function<void(QAccessibleEditableTextInterface&)>;
    // The box holds GUFO before each row. Inserting "abcdefghij" at 2 has room for six, so ABCDEF
    // goes between GU and FO. A negative end means the end of the text, so deleteText(1, -1)
    // leaves G. An end before its start deletes nothing. A start of INT_MIN is brought to 0,
    // giving AGUFO.
    const std::tuple<const char*, Edit, String> cases[] = {
        {"insert far past the end", [](auto& e) { e.insertText(1 << 20, "x"); }, "GUFOX"},
        {"insert before the start", [](auto& e) { e.insertText(-7, "ab"); }, "ABGUFO"},
        {"insert past the limit", [](auto& e) { e.insertText(2, "abcdefghij"); }, "GUABCDEFFO"},
        {"delete a range reaching far out", [](auto& e) { e.deleteText(-5, INT_MAX); }, ""},
        {"delete a range ending before it starts", [](auto& e) { e.deleteText(3, 1); }, "GUFO"},
        {"delete to a negative end, the end of the text", [](auto& e) { e.deleteText(1, -1); }, "G"},
        {"delete a range wholly past the end", [](auto& e) { e.deleteText(INT_MAX - 1, INT_MAX); }, "GUFO"},
        {"replace a range reaching far out", [](auto& e) { e.replaceText(2, INT_MAX, "rdo"); }, "GURDO"},
        {"replace at a negative place", [](auto& e) { e.replaceText(INT_MIN, 0, "a"); }, "AGUFO"},
    };
    // One box and interface serve every row; each row resets the text to GUFO.
    TForm1 form;
    TEdit& box = *form.Edit1;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->editableTextInterface(), nullptr);
    for (const auto& [name, edit, held] : cases) {
        box.setText("GUFO");
        edit(*iface->editableTextInterface());
        EXPECT_EQ(box.Text(), held) << name;
    }
}

TEST(AssistiveTechnology, ReadsTheBoxWhateverRangeItAsks)
{
    TForm1 form;
    TEdit& box = *form.Edit3;
    // keyClicks types the nine keys one by one, space included, leaving the cursor after the last.
    QTest::keyClicks(&box, "pro cione");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(iface, nullptr);
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_EQ(iface->text(QAccessible::Name), "Casella 3");
    EXPECT_EQ(iface->text(QAccessible::Value), "PRO CIONE");
    EXPECT_TRUE(iface->state().editable);
    EXPECT_EQ(text->characterCount(), 9);
    EXPECT_EQ(text->cursorPosition(), 9);
    // text(4, 8) returns the characters at 4 to 7, CION. Out-of-range requests are brought inside:
    // (-100, INT_MAX) gives the whole text, while (5, 2) and (INT_MAX, INT_MAX) give empty text.
    EXPECT_EQ(text->text(4, 8), "CION");
    EXPECT_EQ(text->text(-100, INT_MAX), "PRO CIONE");
    EXPECT_EQ(text->text(5, 2), "");
    EXPECT_EQ(text->text(INT_MAX, INT_MAX), "");
    int start = 0, end = 0;
    // The space at 3 separates the words, so the word at offset 5 is CIONE, spanning 4 to 9.
    EXPECT_EQ(text->textAtOffset(5, QAccessible::WordBoundary, &start, &end), "CIONE");
    EXPECT_EQ(std::pair(start, end), std::pair(4, 9));
    // Start -3 is brought to 0, so selection 0 becomes 0..3, "PRO".
    text->setSelection(0, -3, 3);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 3));
    // INT_MAX is brought to the end, 9. Moving the cursor this way leaves no selection.
    text->setCursorPosition(INT_MAX);
    EXPECT_EQ(text->cursorPosition(), 9);
    EXPECT_EQ(text->selectionCount(), 0);
    // Each character lies in the box, left to right.
    box.resize(box.width(), 25);
    // Each of the nine character rectangles must lie inside the box's rectangle in global
    // coordinates, with lefts never going back. A point one pixel in from a rectangle's left edge,
    // at half its height, must map back to that character's offset.
    const QRect inBox(box.mapToGlobal(QPoint(0, 0)), box.size());
    int left = inBox.left();
    for (int i = 0; i < 9; ++i) {
        const QRect rect = text->characterRect(i);
        EXPECT_TRUE(inBox.contains(rect)) << "character " << i;
        EXPECT_GE(rect.left(), left) << "character " << i;
        left = rect.left();
        EXPECT_EQ(text->offsetAtPoint(rect.topLeft() + QPoint(1, rect.height() / 2)), i) << "character " << i;
    }
    // Offsets past the last character (9) or before the first (-1) have no rectangle.
    EXPECT_TRUE(text->characterRect(9).isNull());
    EXPECT_TRUE(text->characterRect(-1).isNull());
}

TEST(AssistiveTechnology, CannotEditABoxThatIsReadOnly)
{
    TForm1 form;
    TEdit& box = *form.Edit4;
    box.setText("GHIRO");
    box.setReadOnly(true);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    // Insert, delete and setting Value through assistive technology must all leave GHIRO in place,
    // and the state must report read-only.
    iface->editableTextInterface()->insertText(0, "x");
    iface->editableTextInterface()->deleteText(0, 2);
    iface->setText(QAccessible::Value, "gufo");
    EXPECT_EQ(box.Text(), "GHIRO");
    EXPECT_TRUE(iface->state().readOnly);
}

// AT-SPI counts places in characters: a character outside the Basic
// Multilingual Plane is one, never cut in two.
TEST(AssistiveTechnology, CountsCharactersNotUtf16Units)
{
    using Edit = std::function<void(QAccessibleEditableTextInterface&)>;
    // The owl is one character but two UTF-16 units. In each row, place 1 means after the owl,
    // never between its halves: replaceText(1, 2) in "A owl B" replaces the owl, giving ACB.
    const QString owl = "\U0001F989";
    const std::tuple<const char*, QString, Edit, QString> cases[] = {
        {"insert after it", owl, [](auto& e) { e.insertText(1, "a"); }, owl + "A"},
        {"insert before it", owl, [](auto& e) { e.insertText(0, "a"); }, "A" + owl},
        {"delete the letter after it", owl + "B", [](auto& e) { e.deleteText(1, 2); }, owl},
        {"delete it", owl + "B", [](auto& e) { e.deleteText(0, 1); }, "B"},
        {"replace it", "A" + owl + "B", [](auto& e) { e.replaceText(1, 2, "c"); }, "ACB"},
    };
    TForm1 form;
    TEdit& box = *form.Edit5;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(iface, nullptr);
    for (const auto& [name, before, edit, held] : cases) {
        box.setText(before.toStdString());
        edit(*iface->editableTextInterface());
        EXPECT_EQ(box.text(), held) << name;
    }
    // "G owl FO" is four characters and five UTF-16 units. text(2, -1) uses the end of the text as
    // its end, giving FO. setSelection(0, 1, 3) covers the owl and F, which are units 1 to 4 in
    // the box.
    box.setText(("G" + owl + "FO").toStdString());
    QAccessibleTextInterface* text = iface->textInterface();
    EXPECT_EQ(text->characterCount(), 4);
    EXPECT_EQ(text->text(1, 2), owl);
    EXPECT_EQ(text->text(2, -1), "FO");
    EXPECT_EQ(text->cursorPosition(), 4);
    text->setSelection(0, 1, 3);
    int start = 0, end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 3));
    EXPECT_EQ(box.selectedText(), owl + "F");
    // With CharBoundary, the character at offset 2 is F, spanning 2 to 3.
    EXPECT_EQ(text->textAtOffset(2, QAccessible::CharBoundary, &start, &end), "F");
    EXPECT_EQ(std::pair(start, end), std::pair(2, 3));
    EXPECT_FALSE(text->characterRect(1).isNull());
    EXPECT_TRUE(text->characterRect(4).isNull());
}

#ifdef FRONDIVIA_HAVE_QTDBUS
// The calls Qt's AT-SPI bridge serves, as the guard's own table lists them.
struct ServedCall {
    QString interface;
    QString member;
    QString signature;
};

// Introspectable maps to the org.freedesktop.DBus interface; every other short name from the table
// goes under org.a11y.atspi.
QString atspiInterface(const char* name)
{
    return std::string_view(name) == "Introspectable" ? QString("org.freedesktop.DBus.Introspectable")
                                                      : QString("org.a11y.atspi.") + name;
}

// Including AtSpiCalls.inc with these macros turns each method entry into a ServedCall initializer
// and each property entry into nothing. servedCalls therefore lists only the methods, in the
// file's order. Both macros are undefined right after.
#define ATSPI_METHOD(interface, member, signature, ...) {atspiInterface(#interface), #member, signature},
#define ATSPI_PROPERTY(interface, name, signature, access)
const ServedCall servedCalls[] = {
#include "AtSpiCalls.inc"
};
#undef ATSPI_METHOD
#undef ATSPI_PROPERTY

// A value of each D-Bus type the table uses, and of some it does not.
QVariant valueOfType(QChar type)
{
    // A zero-like value for each D-Bus type code: int32 (i), uint32 (u), string (s), boolean (b),
    // int64 (x) and double (d). Any other code, 'v' included, gets a variant wrapping 0.
    switch (type.toLatin1()) {
    case 'i':
        return 0;
    case 'u':
        return 0U;
    case 's':
        return QString();
    case 'b':
        return false;
    case 'x':
        return qint64(0);
    case 'd':
        return 0.0;
    default:
        return QVariant::fromValue(QDBusVariant(0));
    }
}

// The arguments follow the signature passed in, not the served one, so the same member can be
// offered in wrong shapes.
AtSpiCall callWith(const ServedCall& served, const QString& signature)
{
    QList<QVariant> arguments;
    for (const QChar type : signature)
        arguments << valueOfType(type);
    return {served.interface, served.member, signature, arguments};
}

// In the bounding test below, places past the end come back as 4, the third value here.
const AtSpiTarget box{true, true, 4};

TEST(AtSpiGuard, AdmitsEveryServedCallWithItsSignature)
{
    for (const ServedCall& served : servedCalls)
        EXPECT_EQ(checkAtSpiCall(callWith(served, served.signature), box).error, "")
            << served.member.toStdString() << "(" << served.signature.toStdString() << ")";
}

// Too few arguments, one too many, or one of another type: each call is
// refused before it reaches Qt's bridge, which reads them unchecked.
TEST(AtSpiGuard, RefusesEveryServedCallWronglyShaped)
{
    // The shapes tried for each served call: one extra i or s, the last argument dropped, no
    // arguments at all, and each position switched to every other type code. For "ii" that gives
    // "iii", "iis", "i", "", then every swap. The emptiness check matters because for an empty
    // signature, chopped(1) and QString() would not be wrong shapes.
    const QString invalid = "org.freedesktop.DBus.Error.InvalidArgs";
    for (const ServedCall& served : servedCalls) {
        QStringList shapes{served.signature + "i", served.signature + "s"};
        if (!served.signature.isEmpty())
            shapes << served.signature.chopped(1) << QString();
        for (qsizetype i = 0; i < served.signature.size(); ++i)
            for (const QChar other : QString("iusbxdv"))
                if (other != served.signature.at(i))
                    shapes << QString(served.signature).replace(i, 1, other);
        for (const QString& shape : shapes)
            EXPECT_EQ(checkAtSpiCall(callWith(served, shape), box).error, invalid)
                << served.member.toStdString() << "(" << shape.toStdString() << ")";
    }
}

TEST(AtSpiGuard, BoundsPlacesRangesAndLengthsToTheText)
{
    const QString owl = "\U0001F989";
    const char* editable = "org.a11y.atspi.EditableText";
    const char* text = "org.a11y.atspi.Text";
    // Each row pairs a call with the arguments the guard must pass on. DeleteText(INT_MAX,
    // INT_MIN) becomes (4, 4), CutText(-5, 2) becomes (0, 2), and GetText(-5, -1) becomes (0, 4).
    // SetSelection keeps its first argument, 7, and brings the range to (0, 4).
    const std::tuple<AtSpiCall, QList<QVariant>> cases[] = {
        {{editable, "InsertText", "isi", {0, "q", 100}}, {0, "q", 1}},
        {{editable, "InsertText", "isi", {INT_MAX, "zz", -3}}, {4, "zz", 0}},
        {{editable, "InsertText", "isi", {INT_MIN, owl, 1}}, {0, owl, 2}},
        {{editable, "InsertText", "isi", {2, owl + "B" + owl, 2}}, {2, owl + "B" + owl, 3}},
        {{editable, "DeleteText", "ii", {INT_MAX, INT_MIN}}, {4, 4}},
        {{editable, "CutText", "ii", {-5, 2}}, {0, 2}},
        {{editable, "PasteText", "i", {INT_MAX}}, {4}},
        {{text, "GetText", "ii", {-5, -1}}, {0, 4}},
        {{text, "GetRangeExtents", "iiu", {0, INT_MAX, 0U}}, {0, 4, 0U}},
        {{text, "GetCharacterExtents", "iu", {INT_MIN, 1U}}, {0, 1U}},
        {{text, "SetSelection", "iii", {7, -1, 99}}, {7, 0, 4}},
        {{text, "GetTextAtOffset", "iu", {INT_MAX, 6U}}, {4, 6U}},
    };
    for (const auto& [call, bounded] : cases) {
        const AtSpiVerdict verdict = checkAtSpiCall(call, box);
        EXPECT_EQ(verdict.error, "") << call.member.toStdString();
        EXPECT_EQ(verdict.arguments, bounded) << call.member.toStdString();
    }
}

// The expected error is compared by its last dot-separated part, with "" for an accepted call. A
// target with both flags false serves neither Text nor EditableText. Setting the Application Id is
// refused with a string value and accepted with an integer.
TEST(AtSpiGuard, RefusesWhatThePartDoesNotServe)
{
    const auto value = [](const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); };
    const char* properties = "org.freedesktop.DBus.Properties";
    const AtSpiTarget button{false, false, 0};
    const std::tuple<AtSpiCall, AtSpiTarget, QString> cases[] = {
        {{"org.a11y.atspi.EditableText", "InsertText", "isi", {0, "x", 1}}, button, "UnknownMethod"},
        {{"org.a11y.atspi.Text", "GetRangeExtents", "iiu", {0, 1, 0U}}, button, "UnknownMethod"},
        {{"org.a11y.atspi.Value", "SetCurrentValue", "d", {1.0}}, box, "UnknownMethod"},
        {{"org.a11y.atspi.Accessible", "GetName", "", {}}, box, "UnknownMethod"},
        {{"org.a11y.atspi.Text", "GetCharacterExtents", "iu", {0, 3U}}, box, "InvalidArgs"},
        {{"org.a11y.atspi.Text", "GetTextAtOffset", "iu", {0, 7U}}, box, "InvalidArgs"},
        {{properties, "Get", "s", {"org.a11y.atspi.Accessible"}}, box, "InvalidArgs"},
        {{properties, "GetAll", "s", {"org.a11y.atspi.Accessible"}}, box, "UnknownMethod"},
        {{properties, "Get", "ss", {"org.a11y.atspi.Text", "RangeExtents"}}, box, "UnknownProperty"},
        {{properties, "Get", "ss", {"org.a11y.atspi.Text", "CharacterCount"}}, button, "UnknownProperty"},
        {{properties, "Set", "ssv", {"org.a11y.atspi.EditableText", "TextContents", value("x")}},
         box,
         "UnknownProperty"},
        {{properties, "Set", "ssv", {"org.a11y.atspi.Text", "CaretOffset", value(2)}}, box, "PropertyReadOnly"},
        {{properties, "Set", "ssv", {"org.a11y.atspi.Application", "Id", value("x")}}, box, "InvalidArgs"},
        {{properties, "Get", "ss", {"org.a11y.atspi.Accessible", "Name"}}, box, ""},
        {{properties, "Set", "ssv", {"org.a11y.atspi.Application", "Id", value(5)}}, box, ""},
    };
    for (const auto& [call, target, error] : cases)
        EXPECT_EQ(checkAtSpiCall(call, target).error.section('.', -1), error)
            << call.interface.toStdString() << "." << call.member.toStdString() << "(" << call.signature.toStdString()
            << ")";
}
#endif

TEST(EleventhCharacter, IsRefusedInEveryBox)
{
    TForm1 form;
    // findChildren reaches every TEdit on the form. In each, eleven keys must leave ten capitals.
    for (TEdit* box : form.findChildren<TEdit*>()) {
        QTest::keyClicks(box, "abcdefghijk");
        EXPECT_EQ(box->Text(), "ABCDEFGHIJ") << box->objectName().toStdString();
    }
}

TEST(KeysWithAlt, TypeNothingIntoABox)
{
    TForm1 form;
    TEdit& box = *form.Edit2;
    QTest::keyClicks(&box, "ba");
    // Alt with v, r, a and e must type nothing, while the plain keys after them still type.
    for (const char c : {'v', 'r', 'a', 'e'})
        QTest::keyClick(&box, c, Qt::AltModifier);
    EXPECT_EQ(box.Text(), "BA");
    QTest::keyClicks(&box, "cche");
    EXPECT_EQ(box.Text(), "BACCHE") << "plain keys still type";
}

} // namespace
