// The games every home plays (tests/scenarios/games.json), played here on the
// real window on Qt's offscreen platform: keys typed into the boxes, buttons
// clicked, and the whole state the player sees checked after every step.
#include "Unit1.h"

#include "answer_boxes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What the player sees of a game.
struct State {
    // Index 0 is box 1; every box starts empty and the score reads "0", as on a fresh window.
    std::array<std::string, frondivia::BoxCount> boxes{};
    std::string score = "0";
    std::string author;
    bool closed = false;
    // A closed state compares equal only when every other field is also at its default, which is
    // why readGames and seen both reset them.
    bool operator==(const State&) const = default;
    friend void PrintTo(const State& s, std::ostream* os)
    {
        if (s.closed) {
            *os << "closed";
            return;
        }
        *os << "boxes [";
        for (const std::string& box : s.boxes)
            *os << '"' << box << "\" ";
        *os << "] score \"" << s.score << "\" author \"" << s.author << '"';
    }
};

struct Step {
    // readGames fills either box and typed from a "type" pair or click from a "click" entry, never
    // both, so an empty click means a typing step.
    std::string typed; // typed into box, when not empty
    int box = 0;
    std::string click; // the caption of the button clicked, else
    State after;
};

struct Game {
    std::string name;
    std::vector<Step> steps;
    friend void PrintTo(const Game& g, std::ostream* os) { *os << g.name; }
};

std::string text(const QJsonValue& value)
{
    return value.toString().toStdString();
}

QJsonObject gamesTable()
{
    // The macro is joined to the literal when the tests are built, so the file is always read from
    // that fixed source path.
    QFile file(QStringLiteral(FRONDIVIA_SOURCE_DIR "/tests/scenarios/games.json"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the game scenarios");
    QJsonParseError error{};
    const QJsonDocument table = QJsonDocument::fromJson(file.readAll(), &error);
    // fromJson returns a null document on a parse error and leaves the reason in error.
    if (table.isNull())
        throw std::runtime_error("games.json: " + error.errorString().toStdString());
    return table.object();
}

// The table, each step carrying the whole state after it (the table names only what changes).
std::vector<Game> readGames()
{
    std::vector<Game> games;
    for (const QJsonValue row : gamesTable().value("games").toArray()) {
        Game game{text(row["name"]), {}};
        // State is carried from step to step, so a step that leaves out score or a box keeps the
        // earlier value.
        State state;
        for (const QJsonValue action : row["steps"].toArray()) {
            Step step;
            if (action["type"].isArray()) {
                step.box = action["type"][0].toInt();
                step.typed = text(action["type"][1]);
            } else {
                step.click = text(action["click"]);
            }
            const QJsonObject then = action["then"].toObject();
            const QJsonObject boxes = then.value("boxes").toObject();
            for (auto box = boxes.begin(); box != boxes.end(); ++box)
                state.boxes.at(static_cast<std::size_t>(box.key().toInt() - 1)) = text(box.value());
            if (then.contains("score"))
                state.score = text(then["score"]);
            if (then.contains("author"))
                state.author = text(then["author"]);
            // Unlike the other fields, closed is not carried over, so a step without it counts as
            // open.
            state.closed = then.value("closed").toBool(false);
            step.after = state;
            // The state is reset to its defaults so it equals what seen() reports for a hidden
            // window.
            if (state.closed) { // nothing else is left to see
                step.after = State{};
                step.after.closed = true;
            }
            game.steps.push_back(step);
        }
        games.push_back(game);
    }
    return games;
}

class Scenario : public ::testing::TestWithParam<Game> {
protected:
    void SetUp() override
    {
        // A fresh, shown window for each game keeps the games independent, and seen() treats a
        // window that is not visible as closed.
        form = std::make_unique<TForm1>();
        form->Show();
    }

    State seen() const
    {
        State state;
        state.closed = !form->isVisible();
        if (state.closed)
            return state;
        const auto boxes = answerBoxes(*form);
        // boxes[i] fills box i + 1, so the order that answerBoxes returns must match the table's
        // box numbers.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            state.boxes[i] = boxes[i]->Text();
        state.score = form->Label1->Caption();
        state.author = form->Label4->Caption();
        return state;
    }

    TButton* button(const std::string& caption) const
    {
        // Only these four buttons are searched, and nullptr is returned when no caption matches.
        for (TButton* button : {form->Button1, form->Button2, form->Button3, form->Button4})
            if (button->Caption() == caption)
                return button;
        return nullptr;
    }

    std::unique_ptr<TForm1> form;
};

TEST_P(Scenario, EveryStepShowsWhatTheTableSays)
{
    int number = 0;
    for (const Step& step : GetParam().steps) {
        ++number;
        if (step.click.empty()) {
            // at() rejects a box number of 0 or one past the last box instead of typing into
            // nothing.
            TEdit* box = answerBoxes(*form).at(static_cast<std::size_t>(step.box - 1));
            QTest::keyClicks(box, QString::fromStdString(step.typed));
        } else {
            TButton* pressed = button(step.click);
            ASSERT_NE(pressed, nullptr) << "step " << number << ": no button reads " << step.click;
            QTest::mouseClick(pressed, Qt::LeftButton);
        }
        // ASSERT stops this game at the first wrong step, since every later step builds on it.
        ASSERT_EQ(seen(), step.after) << "after step " << number;
        if (step.after.closed)
            break;
        // The author button names what it does next.
        static const std::string hideAuthor = text(gamesTable().value("authorShown").toObject().value("button"));
        // The caption is read once for all games; while an author is shown the button must carry
        // it, otherwise "Autore".
        EXPECT_EQ(form->Button4->Caption(), step.after.author.empty() ? "Autore" : hideAuthor);
    }
}

INSTANTIATE_TEST_SUITE_P(Games, Scenario, ::testing::ValuesIn(readGames()),
                         [](const ::testing::TestParamInfo<Game>& info) { return info.param.name; });

} // namespace
