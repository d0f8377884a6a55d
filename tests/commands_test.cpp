// The four commands, driven through the buttons as a player would.
#include "AnswerKey.h"
#include "Unit1.h"

#include "answer_boxes.h"
#include "described_window.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>
#include <tuple>

namespace {

// Each test gets a fresh TForm1 from SetUp, so typed text, the score, the author display and focus
// never carry over from one test to the next. The helpers address boxes by number from 1: box n is
// index n - 1 of answerBoxes.
class Commands : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TForm1>(); }

    // Asked for anew on each call rather than kept, and returns BoxCount pointers in order, index
    // 0 holding box 1.
    std::array<TEdit*, frondivia::BoxCount> boxes() const { return answerBoxes(*form); }

    void type(const std::map<int, String>& texts) const
    {
        // Keys are box numbers from 1, so a key of 0 or above BoxCount would index outside the
        // array. Text goes in through setText, so whatever the box does to text set by the program
        // (capitals, dropped invisible characters) applies here as well.
        for (const auto& [box, text] : texts)
            boxes()[box - 1]->setText(text);
    }

    void typeAllRight() const
    {
        // Box i + 1 gets the expectedWord of AnswerKey entry i, which is every box right.
        for (std::size_t i = 0; i < frondivia::BoxCount; ++i)
            boxes()[i]->setText(String(frondivia::AnswerKey[i].expectedWord));
    }

    // Empty boxes are left out, so a window with no text gives an empty map, which the cases
    // compare against directly. Keys are box numbers from 1, matching what type takes.
    std::map<int, String> filledBoxes() const
    {
        std::map<int, String> filled;
        const auto all = boxes();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (!all[i]->Text().empty())
                filled[static_cast<int>(i) + 1] = all[i]->Text();
        return filled;
    }

    std::unique_ptr<TForm1> form;
};

// One row of the check table. typed goes into the boxes before Verifica (Button1) is clicked.
// score is the expected Label1 caption. kept lists the boxes still holding text afterwards, as the
// box shows it: in capitals and without invisible characters.
struct CheckCase {
    const char* name;
    std::map<int, String> typed;
    String score;
    std::map<int, String> kept;
    // gtest prints only the row's name when a case fails, not its maps.
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class Check : public Commands, public ::testing::WithParamInterface<CheckCase> {};

// Example from the second row: boxes 1 to 3 are right, so the score is 3, and boxes 4, 9 and 14
// are emptied. Boxes 4 and 9 hold text, and box 14 holds a single letter.
TEST_P(Check, ShowsTheScoreAndEmptiesTheWrongBoxes)
{
    const CheckCase& c = GetParam();
    type(c.typed);
    form->Button1->click();
    EXPECT_EQ(form->Label1->Caption(), c.score);
    EXPECT_EQ(filledBoxes(), c.kept);
    // Checking must leave the author display alone: Label4 stays empty and Button4 still reads
    // Autore.
    EXPECT_EQ(form->Label4->Caption(), "") << "the author display is not touched";
    EXPECT_EQ(form->Button4->Caption(), "Autore");
}

// The last lambda names each test after the row's name field, so every name must be unique and
// valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Check,
    ::testing::Values(CheckCase{"AllEmpty", {}, "0", {}},
                      CheckCase{"FirstThreeRightRestWrongOrEmpty",
                                {{1, "GUFO"}, {2, "BACCHE"}, {3, "PROCIONE"}, {4, "GUFO"}, {9, "MARMOT"}, {14, "X"}},
                                "3",
                                {{1, "GUFO"}, {2, "BACCHE"}, {3, "PROCIONE"}}},
                      // What a box shows is what is checked: "\u202Eenoicorp" looked like PROCIONE.
                      CheckCase{"InvisibleCharactersNeverReachTheCheck",
                                // A direction override on purpose: the box must drop it.
                                // NOLINTNEXTLINE(misc-misleading-bidirectional)
                                {{1, "gu\u200Bfo"}, {2, "bac\u00ADche"}, {3, "\u202Eenoicorp"}},
                                "2",
                                {{1, "GUFO"}, {2, "BACCHE"}}},
                      CheckCase{"WordInTheWrongBox", {{1, "CIVETTA"}, {7, "CIVETTA"}}, "1", {{7, "CIVETTA"}}},
                      CheckCase{"LowerCaseTypedCountsAsCapitals",
                                {{5, "strega"}, {10, "Corvo"}},
                                "2",
                                {{5, "STREGA"}, {10, "CORVO"}}},
                      CheckCase{"SpacesAndPrefixesAreWrong", {{1, " GUFO"}, {2, "BACCHE "}, {3, "PROC"}}, "0", {}},
                      CheckCase{"LongestWordsFit",
                                {{11, "scoiattolo"}, {12, "PORCOSPINO"}},
                                "2",
                                {{11, "SCOIATTOLO"}, {12, "PORCOSPINO"}}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Beyond the score, this checks layout. Label1 starts at the x the window's description gives it.
// It is wider than one digit, so "14" fits. Its right edge does not pass Label2's left edge.
TEST_F(Commands, CheckWithAllRightKeepsEveryWordAndShows14NextToSu14)
{
    typeAllRight();
    form->Button1->click();
    EXPECT_EQ(form->Label1->Caption(), "14");
    for (std::size_t i = 0; i < frondivia::BoxCount; ++i)
        EXPECT_EQ(boxes()[i]->Text(), frondivia::AnswerKey[i].expectedWord);
    // The score label widens to the right for two digits and stays left of "su 14".
    EXPECT_EQ(form->Label1->x(), describedPart("Label1").left);
    // Being wider than a single "1" shows the label grew past a one-digit width.
    EXPECT_GT(form->Label1->width(), QFontMetrics(form->Label1->font()).horizontalAdvance("1"));
    EXPECT_LE(form->Label1->geometry().right(), form->Label2->x());
}

// Whole games (refilling, checking again, restarting, the author display across
// them) are the scenario table's: scenarios_test.cpp.

TEST_F(Commands, ExitEndsTheEventLoopWhateverTheBoxesHold)
{
    // Shown first so that Button3's click has a visible window to end. singleShot(0) queues the
    // click so that it runs inside exec, not before the loop starts.
    form->Show();
    type({{1, "GUFO"}, {6, "ALB"}});
    QTimer::singleShot(0, form->Button3, &QPushButton::click);
    // If nothing ends the loop within 10 seconds, exit(99) does, so exec returns 99 and the
    // expectation fails instead of the test hanging.
    QTimer watchdog;
    watchdog.callOnTimeout([] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    // exec returns the code given to whichever exit ended the loop, so 0 means the Button3 path
    // ended it.
    EXPECT_EQ(QApplication::exec(), 0) << "the event loop did not end";
    EXPECT_FALSE(form->isVisible());
}

// What a player sees of a game: the filled boxes, the score, the author display.
using Game = std::tuple<std::map<int, String>, String, String, String>;

// Keys go where the focus is. Enter presses the focused button and no other, as
// no button is the window's default; in a box, Enter, Enter on the keypad and
// Escape press nothing.
TEST_F(Commands, EnterPressesTheFocusedButtonAndNoOther)
{
    // keyClick on the window handle goes to the focus widget only if the window is active. The
    // ASSERT stops the test if activation never happens.
    form->Show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // One snapshot holds the boxes, the score, the author display and Button4's caption, so a
    // single comparison shows whether any button was pressed.
    const auto game = [this] {
        return Game{filledBoxes(), form->Label1->Caption(), form->Label4->Caption(), form->Button4->Caption()};
    };
    // The press lambda asserts that focus really landed before sending the key to the window, so
    // the key travels the way a keyboard's would.
    const auto press = [this](QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(form->windowHandle(), key, modifiers);
    };
    type({{1, "GUFO"}, {2, "BACCA"}});

    const Game typed = game();
    // Return, keypad Enter and Escape, all in box 2: none may press any button, so the snapshot
    // must stay as it was.
    press(form->Edit2, Qt::Key_Return);
    press(form->Edit2, Qt::Key_Enter, Qt::KeypadModifier);
    press(form->Edit2, Qt::Key_Escape);
    EXPECT_EQ(game(), typed) << "a key in a box pressed a button";

    // Autore shows the author display and changes its caption to Nascondi, leaving boxes and
    // score. Verifica then empties box 2's wrong word and scores 1. Ricomincia empties every box
    // and sets the score to 0, while the author display stays shown.
    press(form->Button4, Qt::Key_Return);
    EXPECT_EQ(game(), (Game{{{1, "GUFO"}, {2, "BACCA"}}, "0", "Velastrino", "Nascondi"})) << "Enter on Autore";
    press(form->Button1, Qt::Key_Return);
    EXPECT_EQ(game(), (Game{{{1, "GUFO"}}, "1", "Velastrino", "Nascondi"})) << "Enter on Verifica";
    press(form->Button2, Qt::Key_Return);
    EXPECT_EQ(game(), (Game{{}, "0", "Velastrino", "Nascondi"})) << "Enter on Ricomincia";
    EXPECT_TRUE(form->isVisible());
}

// A focused button is pressed by Space, by Enter and by Enter on the numeric
// keypad, whatever the keyboard's Num Lock.
TEST_F(Commands, KeysPressTheFocusedButton)
{
    // Each key goes straight to Button4, which changes its caption on each press, so a changed
    // caption shows that the key pressed it.
    const std::tuple<const char*, Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier},
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier},
    };
    form->Show();
    QApplication::setActiveWindow(form.get());
    int presses = 0;
    for (const auto& [name, key, modifiers] : keys) {
        form->Button4->setFocus();
        const String before = form->Button4->Caption();
        QTest::keyClick(form->Button4, key, modifiers);
        EXPECT_NE(form->Button4->Caption(), before) << name << " does not press the button";
        ++presses;
    }
    // Three presses toggle the author display three times, so with an odd count it ends shown. A
    // key that pressed twice would flip this parity.
    EXPECT_EQ(form->Label4->Caption(), presses % 2 ? "Velastrino" : "") << "each key presses the button once";
}

// Clicking all three buttons by program must leave focus in box 5, where it was put.
TEST_F(Commands, HandlersMoveNoFocus)
{
    form->Show();
    QApplication::setActiveWindow(form.get());
    form->Edit5->setFocus();
    form->Button1->click();
    form->Button2->click();
    form->Button4->click();
    EXPECT_EQ(QApplication::focusWidget(), form->Edit5);
}

} // namespace
