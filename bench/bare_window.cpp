// The floor for the first-paint benchmark: an empty Qt window with the
// program's title and size, shown maximized. It draws no text, so it loads no
// fonts.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Frondivia 1"));
    window.setGeometry(10, -1, 633, 454);
    window.showMaximized();
    return QApplication::exec();
}
