// startup_probe window|bare|text
//
// Starts the program's real main window (built exactly as the program builds
// it), a bare Qt window of the same size, or that bare window with one line of
// text (the least any window that shows text pays: loading the font database),
// and exits as soon as that
// window has painted its first frame, printing the CLOCK_MONOTONIC time of that
// moment in nanoseconds. The benchmark that runs it knows when it started it.
#include "TApplication.h"
#include "Unit1.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Notices the window's first paint, then reports once the frame is out.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                    std::fflush(stdout);
                    QApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    const bool text = argc > 1 && std::strcmp(argv[1], "text") == 0;
    FirstPaint firstPaint;
    if (bare || text) {
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        QWidget window;
        QLabel line(QStringLiteral("Frondivia 1"), &window);
        line.setVisible(text);
        window.setWindowTitle(QStringLiteral("Frondivia 1"));
        window.setGeometry(10, -1, 633, 454);
        window.installEventFilter(&firstPaint);
        window.showMaximized();
        return QApplication::exec();
    }
    TApplication application(argv[0]);
    Application->Initialize();
    Application->setTitle("Frondivia 1");
    Application->CreateForm(Form1);
    if (Form1)
        Form1->installEventFilter(&firstPaint);
    return Application->Run();
}
