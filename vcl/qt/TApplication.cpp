#include "TApplication.h"

#include "AtSpiGuard.h"
#include "StartupText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>
#include <QResource>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

TApplication* Application = nullptr;

namespace {

// One size of the program's icon. Raw pixels, named WIDTHxHEIGHT.rgba (32-bit
// 0xAARRGGBB premultiplied, in the machine's byte order, rows top to bottom: the form Qt keeps
// pixmaps with alpha in), are used where they lie in the program's uncompressed
// resources, with nothing to decode or copy. Other images are
// read as their names say: left to guess, Qt loads every image-format plugin to
// ask whether it reads the file before it tries its own reader.
QImage iconImage(const QString& path)
{
    const QFileInfo file(path);
    if (file.suffix() == QLatin1String("rgba")) {
        const QStringList size = file.completeBaseName().split(QLatin1Char('x'));
        const int width = size.value(0).toInt();
        const int height = size.value(1).toInt();
        const QResource pixels(path);
        if (size.size() != 2 || width <= 0 || height <= 0 || !pixels.isValid() ||
            pixels.compressionAlgorithm() != QResource::NoCompression || pixels.size() != qint64(width) * height * 4)
            return {};
        return QImage(pixels.data(), width, height, QImage::Format_ARGB32_Premultiplied);
    }
    QImageReader reader(path, file.suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// While Qt looks for a display to show windows on, its notes are held back: if
// it finds none it ends the process with a long message advising to reinstall,
// and the person who started the program should rather read one line that says
// what is missing.
class DisplaySearch {
public:
    explicit DisplaySearch(const char* programName)
        : programName_(programName), previous_(qInstallMessageHandler(&DisplaySearch::hold))
    {
        current_ = this; // before Qt says anything: only constructing the application does
    }

    ~DisplaySearch()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
        for (const Note& note : held_) {
            const QMessageLogContext context(note.file, note.line, note.function, note.category);
            if (previous_)
                previous_(note.type, context, note.message);
        }
    }

    DisplaySearch(const DisplaySearch&) = delete;
    DisplaySearch& operator=(const DisplaySearch&) = delete;

private:
    struct Note {
        QtMsgType type;
        const char* file;
        int line;
        const char* function;
        const char* category;
        QString message;
    };

    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtFatalMsg) {
            const QString missing = current_->missingPlugin();
            if (!missing.isEmpty()) {
                // A platform asked for by name (QT_QPA_PLATFORM) that is not installed at all.
                const QString available =
                    QRegularExpression(QStringLiteral("Available platform plugins are: ([^\\n]*)\\."))
                        .match(message)
                        .captured(1);
                std::fprintf(stderr,
                             "%s: there is no Qt platform plugin named \"%s\" (QT_QPA_PLATFORM asks for it)%s%s\n",
                             current_->programName_.c_str(), qUtf8Printable(missing),
                             available.isEmpty() ? "" : "; installed: ", qUtf8Printable(available));
            } else {
                std::fprintf(stderr, "%s\n", noDisplayText(current_->programName_).c_str());
            }
            std::_Exit(1);
        }
        current_->held_.push_back({type, context.file, context.line, context.function, context.category, message});
    }

    // The platform plugins QT_QPA_PLATFORM asks for, when none of them is
    // installed at all (rather than installed and finding no display).
    QString missingPlugin() const
    {
        static const QRegularExpression notFound(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
        QStringList missing;
        for (const Note& note : held_)
            if (const auto match = notFound.match(note.message); match.hasMatch())
                missing << match.captured(1);
        const QStringList asked = qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const bool none = !asked.isEmpty() && std::all_of(asked.begin(), asked.end(),
                                                          [&](const QString& name) { return missing.contains(name); });
        return none ? asked.join(QLatin1String("\", \"")) : QString();
    }

    static inline DisplaySearch* current_ = nullptr;
    std::string programName_;
    QtMessageHandler previous_ = nullptr;
    std::vector<Note> held_;
};

std::string baseName(const char* path)
{
    const std::string whole = path ? path : "";
    const auto slash = whole.rfind('/');
    return slash == std::string::npos ? whole : whole.substr(slash + 1);
}

} // namespace

TApplication::TApplication(const char* programName) : argv_{const_cast<char*>(programName), nullptr}
{
    {
        const DisplaySearch search(baseName(programName).c_str());
        qt_ = std::make_unique<QApplication>(argc_, argv_);
    }
    installAtSpiGuard(); // before any call from the accessibility bus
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
    if (icons.exists())
        for (const QString& name : icons.entryList(QDir::Files, QDir::Name)) {
            QImage image = iconImage(icons.filePath(name));
            if (!image.isNull())
                icon_.addPixmap(QPixmap::fromImage(std::move(image)));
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
    std::fprintf(stderr, "%s\n", cannotBuildWindowText(argv_[0] ? argv_[0] : "", why).c_str());
}

int TApplication::Run()
{
    if (failed_ || forms_.empty())
        return 1;
    // Given before the main window exists, the icon would be turned into the
    // window's icon property twice: as the window is made and again as it is
    // set up. Given to the made window, before it is shown, once.
    MainForm()->winId();
    QApplication::setWindowIcon(icon_);
    MainForm()->Show();
    const int code = QApplication::exec();
    forms_.clear();
    return code;
}
