#include "TApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <cstdio>

TApplication* Application = nullptr;

TApplication::TApplication(const char* programName) : argv_{const_cast<char*>(programName), nullptr}
{
    qt_ = std::make_unique<QApplication>(argc_, argv_);
    Application = this;
}

TApplication::~TApplication()
{
    forms_.clear(); // the forms go before the Qt application they live in
    qt_.reset();
    Application = nullptr;
}

void TApplication::Initialize()
{
    const QDir icons(QStringLiteral(":/MAINICON"));
    if (icons.exists()) {
        QIcon icon;
        for (const QString& name : icons.entryList(QDir::Files, QDir::Name)) {
            // Read as its name says: left to guess, Qt loads every image-format
            // plugin to ask whether it reads the file before it tries its own reader.
            QImageReader reader(icons.filePath(name), QFileInfo(name).suffix().toLatin1());
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (!image.isNull())
                icon.addPixmap(QPixmap::fromImage(image));
        }
        QApplication::setWindowIcon(icon);
    }
    QFile entry(QStringLiteral(":/DESKTOPENTRY"));
    if (entry.open(QIODevice::ReadOnly))
        QGuiApplication::setDesktopFileName(QString::fromUtf8(entry.readAll().trimmed()));
}

void TApplication::setTitle(const String& title)
{
    // Screen readers name the application after this. (A display name would also
    // be appended to window captions, so it is left unset.)
    QApplication::setApplicationName(toQString(title));
}

void TApplication::adopt(std::unique_ptr<TForm> form)
{
    form->setAttribute(Qt::WA_QuitOnClose, forms_.empty());
    forms_.push_back(std::move(form));
}

void TApplication::startupFailed(const char* why)
{
    failed_ = true;
    std::fprintf(stderr, "%s: cannot build its window: %s\n", argv_[0], why);
}

int TApplication::Run()
{
    if (failed_ || forms_.empty())
        return 1;
    MainForm()->Show();
    const int code = QApplication::exec();
    forms_.clear();
    return code;
}
