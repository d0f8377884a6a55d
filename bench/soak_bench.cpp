// Soak run of the real main window on Qt's offscreen platform: rounds of random
// typing and pasting into random answer boxes (random bytes, random lengths, now
// and then a 1 MB paste), with "Verifica", "Ricomincia" and the author toggle
// pressed at random, and the rules' invariants checked after every round. Also
// times one check-and-repaint. Any broken invariant or memory that keeps growing
// ends the run with a non-zero exit code.
#include "AnswerKey.h"
#include "Unit1.h"
#include "answer_boxes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr int Rounds = 100000;
constexpr int BaselineRound = 1000;  // memory is compared with its size after this many rounds
constexpr int HugePasteEvery = 1000; // one 1 MB paste per this many rounds, the first before the baseline
constexpr long AllowedGrowth = 1L << 20;
constexpr std::uint32_t Seed = 20240613;

bool failed = false;
std::unique_ptr<TForm1> form; // the window stays up between the benchmarks, as in the program

long residentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

class Soak {
public:
    explicit Soak(TForm1& form) : form_(form), boxes_(answerBoxes(form)) {}

    // Qt loads fonts and caches glyphs for each character the first time a box
    // lays it out, and the allocator keeps room for the largest paste it has
    // seen. Both happen once, so they are done before the rounds: every
    // character of the Basic Multilingual Plane shown once, and a few 1 MB
    // pastes. What memory the rounds then add is what they leave behind.
    void warmUp()
    {
        TEdit& box = *boxes_[0];
        QString shown;
        for (char32_t c = 0x20; c < 0x10000; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            shown += QChar(static_cast<char16_t>(c));
            if (shown.size() == 10) {
                box.setText(shown.toStdString());
                box.repaint();
                shown.clear();
            }
        }
        for (int i = 0; i < 3; ++i)
            paste(box, randomBytes(1 << 20));
        form_.Button2->click();
        QApplication::processEvents();
    }

    // One round; returns what broke, or nothing.
    std::string round(int number)
    {
        TEdit& box = *boxes_[static_cast<std::size_t>(pick(0, static_cast<int>(frondivia::BoxCount) - 1))];
        const int action = pick(0, 99);
        if (number % HugePasteEvery == HugePasteEvery / 2)
            paste(box, randomBytes(1 << 20));
        else if (action < 20)
            type(box, rightWordInAnyCase(box));
        else if (action < 70)
            type(box, randomBytes(pick(0, 24)));
        else
            paste(box, randomBytes(pick(0, 300)));

        std::string broken = checkBoxes();
        if (broken.empty() && pick(0, 2) == 0)
            broken = pressVerifica();
        if (broken.empty() && pick(0, 19) == 0)
            broken = pressRicomincia();
        if (broken.empty() && pick(0, 9) == 0)
            broken = pressAutore();
        return broken;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Bytes of any value, read as UTF-8 as the desktop would hand them over:
    // invalid sequences arrive as replacement characters, the rest as they are.
    QString randomBytes(int length)
    {
        std::string bytes(static_cast<std::size_t>(length), '\0');
        for (char& b : bytes)
            b = static_cast<char>(pick(0, 255));
        return QString::fromUtf8(bytes);
    }

    // Right words matter too: without them the check would only ever empty boxes.
    QString rightWordInAnyCase(const TEdit& box)
    {
        QString word = QString::fromStdString(expectedWord(box));
        for (QChar& c : word)
            if (pick(0, 1) == 0)
                c = c.toLower();
        return word;
    }

    static void type(TEdit& box, const QString& text)
    {
        box.setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&box, &release);
        }
    }

    static void paste(TEdit& box, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        box.paste();
    }

    std::string expectedWord(const TEdit& box) const
    {
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            if (boxes_[i] == &box)
                return std::string(frondivia::AnswerKey[i].expectedWord);
        return {};
    }

    bool isRight(const TEdit& box) const
    {
        const std::string word = expectedWord(box);
        return !word.empty() && box.Text() == word;
    }

    static std::string name(const TEdit* box) { return box->objectName().toStdString(); }

    std::string checkBoxes() const
    {
        for (const TEdit* box : boxes_) {
            const QString text = QString::fromStdString(box->Text());
            // Characters, not UTF-16 units: one outside the Basic Multilingual Plane takes two.
            if (text.toUcs4().size() > 10)
                return name(box) + " holds " + std::to_string(text.toUcs4().size()) + " characters: '" + box->Text() +
                       "'";
            if (text != text.toUpper())
                return name(box) + " holds '" + text.toStdString() + "', not all capitals";
        }
        return {};
    }

    std::string pressVerifica()
    {
        std::array<String, frondivia::BoxCount> before;
        int right = 0;
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            before[i] = boxes_[i]->Text();
            right += isRight(*boxes_[i]) ? 1 : 0;
        }
        form_.Button1->click();
        if (form_.Label1->Caption() != std::to_string(right))
            return "score " + form_.Label1->Caption() + " for " + std::to_string(right) + " right boxes";
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            const bool wasRight = before[i] == frondivia::AnswerKey[i].expectedWord;
            if (wasRight && boxes_[i]->Text() != before[i])
                return "the right " + name(boxes_[i]) + " changed to '" + boxes_[i]->Text() + "'";
            if (!wasRight && !boxes_[i]->Text().empty())
                return "the wrong " + name(boxes_[i]) + " still holds '" + boxes_[i]->Text() + "'";
        }
        return checkBoxes();
    }

    std::string pressRicomincia()
    {
        form_.Button2->click();
        for (const TEdit* box : boxes_)
            if (!box->Text().empty())
                return "after Ricomincia " + name(box) + " holds '" + box->Text() + "'";
        if (form_.Label1->Caption() != "0")
            return "after Ricomincia the score is " + form_.Label1->Caption();
        return {};
    }

    std::string pressAutore()
    {
        const bool shown = form_.Label4->Caption() == "Velastrino";
        form_.Button4->click();
        const bool nowShown = form_.Label4->Caption() == "Velastrino";
        const String expectedButton = nowShown ? "Nascondi" : "Autore";
        if (nowShown == shown)
            return "the author toggle did not toggle";
        if (!nowShown && !form_.Label4->Caption().empty())
            return "the hidden author label shows '" + form_.Label4->Caption() + "'";
        if (form_.Button4->Caption() != expectedButton)
            return "the author button says '" + form_.Button4->Caption() + "'";
        return {};
    }

    TForm1& form_;
    std::array<TEdit*, frondivia::BoxCount> boxes_;
    std::mt19937 random_{Seed};
};

void fail(benchmark::State& state, const std::string& what)
{
    failed = true;
    std::fprintf(stderr, "soak: %s\n", what.c_str());
    state.SkipWithError(what.c_str());
}

// One benchmark iteration is one round, so the reported time is the time per round.
void soak(benchmark::State& state)
{
    Soak run(*form);
    run.warmUp();
    long baseline = 0;
    int number = 0;
    for (auto _ : state) {
        const std::string broken = run.round(number);
        if (!broken.empty()) {
            fail(state, "round " + std::to_string(number) + ": " + broken);
            break;
        }
        QApplication::processEvents(); // what the event loop does between two key presses
        ++number;
        if (number == BaselineRound)
            baseline = residentBytes();
    }
    if (failed)
        return;
    const long growth = residentBytes() - baseline;
    state.counters["rss_growth_KiB"] = static_cast<double>(growth) / 1024.0;
    state.counters["rss_MiB"] = static_cast<double>(residentBytes()) / (1 << 20);
    std::printf("soak: %d rounds, resident memory %.1f MiB after round %d, %+.1f KiB by the last (allowed +%ld KiB)\n",
                number, static_cast<double>(baseline) / (1 << 20), BaselineRound, static_cast<double>(growth) / 1024.0,
                AllowedGrowth / 1024);
    if (growth > AllowedGrowth)
        fail(state, "memory grew by " + std::to_string(growth) + " bytes after round " + std::to_string(BaselineRound));
}
BENCHMARK(soak)->Iterations(Rounds)->Unit(benchmark::kMicrosecond);

// One "Verifica" with a mix of right and wrong boxes, and the window painted
// afresh. Target: under 1 ms.
void checkAndRepaint(benchmark::State& state)
{
    const auto& key = frondivia::AnswerKey;
    for (auto _ : state) {
        state.PauseTiming();
        form->Button2->click();
        form->Edit1->setText(String(key[0].expectedWord));
        form->Edit5->setText("strega");
        form->Edit11->setText("SCOIATTOL");
        state.ResumeTiming();
        form->Button1->click();
        form->repaint();
    }
    if (form->Label1->Caption() != "2")
        fail(state, "the check scored " + form->Label1->Caption() + ", expected 2");
}
BENCHMARK(checkAndRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Showing every character once makes Qt say, for each font, which scripts it
    // lacks OpenType support for: hundreds of lines that are no finding.
    static const QtMessageHandler qtHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QLatin1String("OpenType support missing")))
            qtHandler(type, context, message);
    });
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    form = std::make_unique<TForm1>();
    form->Show();
    QApplication::processEvents();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    form.reset();
    return failed ? 1 : 0;
}
