#include "AtSpiGuard.h"

#include <QtGlobal>

#ifdef FRONDIVIA_HAVE_QTDBUS
#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <algorithm>
#include <array>
#include <string_view>

// Qt 6.4's AT-SPI bridge (AtSpiAdaptor in Qt GUI, one D-Bus virtual object for
// every accessible part) reads each call's arguments by position without looking
// at how many there are or of what type: a call with too few crashes the
// program. It resizes the text of an InsertText call to the call's length,
// unchecked, and in UTF-16 units where AT-SPI counts characters: past the text's
// end the box is given uninitialised memory, and a huge length blocks the
// program. It asks for the place of every character of a range up to the
// range's unchecked end: an end of 2^31-1 freezes it for good. It serves
// EditableText calls on parts that have no editable text by editing their
// accessible value, padding it out to any place asked for. Hence the guard in
// front of it. It relies on how 6.4 dispatches these calls (see
// installAtSpiGuard); tests/e2e/bus_calls.py shows whether it still holds.
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(7, 0, 0)
#define FRONDIVIA_ATSPI_GUARD
QT_BEGIN_NAMESPACE
// Qt D-Bus calls these hooks on the main thread with each incoming method call,
// before it looks up the object the call is for.
extern Q_DBUS_EXPORT void qDBusAddSpyHook(void (*)(const QDBusMessage&));
QT_END_NAMESPACE
#endif

namespace {

enum class Argument { None, Offset, End, Length, Text, Number, CoordType, Boundary, LocaleType, Flag, Name };
enum class Access { Read, ReadWrite };

constexpr char dbusType(Argument kind)
{
    switch (kind) {
    case Argument::Offset:
    case Argument::End:
    case Argument::Length:
    case Argument::Number:
        return 'i';
    case Argument::Text:
    case Argument::Name:
        return 's';
    case Argument::CoordType:
    case Argument::Boundary:
    case Argument::LocaleType:
        return 'u';
    case Argument::Flag:
        return 'b';
    case Argument::None:
        break;
    }
    return '\0';
}

struct Method {
    std::string_view interface;
    std::string_view member;
    std::string_view signature;
    std::array<Argument, 7> arguments;
};

struct Property {
    std::string_view interface;
    std::string_view name;
    std::string_view signature;
    Access access;
};

using enum Argument;
using enum Access;

#define ATSPI_METHOD(interface, member, signature, ...) Method{#interface, #member, signature, {__VA_ARGS__}},
#define ATSPI_PROPERTY(interface, name, signature, access)
constexpr Method methods[] = {
#include "AtSpiCalls.inc"
};
#undef ATSPI_METHOD
#undef ATSPI_PROPERTY

#define ATSPI_METHOD(interface, member, signature, ...)
#define ATSPI_PROPERTY(interface, name, signature, access) Property{#interface, #name, signature, access},
constexpr Property properties[] = {
#include "AtSpiCalls.inc"
};
#undef ATSPI_METHOD
#undef ATSPI_PROPERTY

// Each method's argument kinds are its signature, one for one.
static_assert(std::all_of(std::begin(methods), std::end(methods), [](const Method& method) {
    for (std::size_t i = 0; i < method.arguments.size(); ++i)
        if (dbusType(method.arguments.at(i)) != (i < method.signature.size() ? method.signature.at(i) : '\0'))
            return false;
    return method.signature.size() <= method.arguments.size();
}));

constexpr QLatin1String invalidArgs("org.freedesktop.DBus.Error.InvalidArgs");
constexpr QLatin1String unknownMethod("org.freedesktop.DBus.Error.UnknownMethod");
constexpr QLatin1String unknownProperty("org.freedesktop.DBus.Error.UnknownProperty");
constexpr QLatin1String propertyReadOnly("org.freedesktop.DBus.Error.PropertyReadOnly");

QLatin1String latin1(std::string_view text)
{
    return QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

// Whether given is the full name of the table's interface.
bool isInterface(std::string_view interface, const QString& given)
{
    const QLatin1String prefix(interface == "Introspectable" ? "org.freedesktop.DBus." : "org.a11y.atspi.");
    return given.startsWith(prefix) && QStringView(given).mid(prefix.size()) == latin1(interface);
}

// Whether the part has what the interface works on.
bool serves(const QString& interface, const AtSpiTarget& target)
{
    if (interface == QLatin1String("org.a11y.atspi.Text"))
        return target.text;
    if (interface == QLatin1String("org.a11y.atspi.EditableText"))
        return target.editable;
    return true;
}

// How many UTF-16 units the first `characters` characters of text take.
int unitsOf(const QString& text, int characters)
{
    qsizetype units = 0;
    for (int i = 0; i < characters && units < text.size(); ++i)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return static_cast<int>(units);
}

int charactersIn(const QString& text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isLowSurrogate(); }));
}

AtSpiVerdict checkProperty(const AtSpiCall& call, const AtSpiTarget& target)
{
    AtSpiVerdict verdict{{}, {}, call.arguments};
    const auto refuse = [&](const QString& error, const QString& why) {
        verdict.error = error;
        verdict.why = why;
        return verdict;
    };
    const bool get = call.member == QLatin1String("Get");
    const bool set = call.member == QLatin1String("Set");
    if (!get && !set)
        return refuse(unknownMethod, QStringLiteral("Properties.%1 is not served").arg(call.member));
    const QString wanted = get ? QStringLiteral("ss") : QStringLiteral("ssv");
    if (call.signature != wanted)
        return refuse(invalidArgs,
                      QStringLiteral("Properties.%1 takes (%2), not (%3)").arg(call.member, wanted, call.signature));
    const QString interface = verdict.arguments.at(0).toString();
    const QString name = verdict.arguments.at(1).toString();
    const auto* property = std::find_if(std::begin(properties), std::end(properties), [&](const Property& p) {
        return isInterface(p.interface, interface) && latin1(p.name) == name;
    });
    if (property == std::end(properties) || !serves(interface, target))
        return refuse(unknownProperty, QStringLiteral("%1.%2 is not served").arg(interface, name));
    if (set) {
        if (property->access != ReadWrite)
            return refuse(propertyReadOnly, QStringLiteral("%1.%2 is read-only").arg(interface, name));
        const QVariant value = qvariant_cast<QDBusVariant>(verdict.arguments.at(2)).variant();
        if (property->signature != "i" || value.typeId() != QMetaType::Int)
            return refuse(
                invalidArgs,
                QStringLiteral("%1.%2 takes a value of type %3").arg(interface, name, latin1(property->signature)));
    }
    return verdict;
}

} // namespace

AtSpiVerdict checkAtSpiCall(const AtSpiCall& call, const AtSpiTarget& target)
{
    if (call.interface == QLatin1String("org.freedesktop.DBus.Properties"))
        return checkProperty(call, target);

    AtSpiVerdict verdict{{}, {}, call.arguments};
    const auto refuse = [&](const QString& error, const QString& why) {
        verdict.error = error;
        verdict.why = why;
        return verdict;
    };
    const auto* method = std::find_if(std::begin(methods), std::end(methods), [&](const Method& m) {
        return isInterface(m.interface, call.interface) && latin1(m.member) == call.member;
    });
    if (method == std::end(methods) || !serves(call.interface, target))
        return refuse(unknownMethod, QStringLiteral("%1.%2 is not served here").arg(call.interface, call.member));
    const QString signature = latin1(method->signature);
    if (call.signature != signature)
        return refuse(invalidArgs,
                      QStringLiteral("%1 takes (%2), not (%3)").arg(call.member, signature, call.signature));

    QList<QVariant>& arguments = verdict.arguments;
    const int characters = std::max(0, target.characters);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const Argument kind = method->arguments.at(std::size_t(i));
        const auto outside = [&](uint last) { return arguments.at(i).toUInt() > last; };
        switch (kind) {
        case Offset:
            arguments[i] = std::clamp(arguments.at(i).toInt(), 0, characters);
            break;
        case End: {
            const int end = arguments.at(i).toInt();
            arguments[i] = end < 0 ? characters : std::min(end, characters);
            break;
        }
        case Length: {
            // The text offered is the call's string argument; AT-SPI counts its
            // characters, the bridge its UTF-16 units.
            const auto text = std::find_if(arguments.cbegin(), arguments.cend(),
                                           [](const QVariant& a) { return a.typeId() == QMetaType::QString; });
            const QString offered = text == arguments.cend() ? QString() : text->toString();
            arguments[i] = unitsOf(offered, std::clamp(arguments.at(i).toInt(), 0, charactersIn(offered)));
            break;
        }
        case CoordType:
            if (outside(2))
                return refuse(invalidArgs, QStringLiteral("no coordinate type %1").arg(arguments.at(i).toUInt()));
            break;
        case Boundary:
            if (outside(6))
                return refuse(invalidArgs, QStringLiteral("no text boundary %1").arg(arguments.at(i).toUInt()));
            break;
        default:
            break;
        }
    }
    return verdict;
}

#ifdef FRONDIVIA_ATSPI_GUARD
namespace {

// Qt's bridge serves every accessible part under this path.
const QString bridgePath = QStringLiteral("/org/a11y/atspi/accessible");

AtSpiTarget targetAt(const QString& path)
{
    QAccessibleInterface* part = nullptr;
    if (path == bridgePath + QLatin1String("/root")) {
        part = QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    } else if (path.startsWith(bridgePath + QLatin1Char('/'))) {
        bool ok = false;
        const QAccessible::Id id = path.mid(bridgePath.size() + 1).toUInt(&ok);
        part = ok ? QAccessible::accessibleInterface(id) : nullptr;
    }
    if (!part || !part->isValid())
        return {};
    QAccessibleTextInterface* text = part->textInterface();
    return {text != nullptr, part->editableTextInterface() != nullptr, text ? text->characterCount() : 0};
}

// Takes the bridge's place on the bus: checks each call and passes on those that pass.
class Guard : public QDBusVirtualObject {
public:
    explicit Guard(QDBusVirtualObject* bridge) : QDBusVirtualObject(bridge), bridge_(*bridge) {}

    QString introspect(const QString& path) const override { return bridge_.introspect(path); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return bridge_.handleMessage(message, connection);
        const AtSpiVerdict verdict =
            checkAtSpiCall({message.interface(), message.member(), message.signature(), message.arguments()},
                           targetAt(message.path()));
        if (!verdict.error.isEmpty()) {
            connection.send(message.createErrorReply(verdict.error, verdict.why));
            return true;
        }
        if (verdict.arguments != message.arguments()) {
            // Copies of a message share its arguments: the bridge reads the bounded ones.
            QDBusMessage(message).setArguments(verdict.arguments);
        }
        return bridge_.handleMessage(message, connection);
    }

private:
    QDBusVirtualObject& bridge_; // the guard's parent
};

// The bridge registers itself once it has reached the accessibility bus, on its
// own connection, which Qt 6.4 names "a11y". A spy hook sees every incoming
// call before Qt D-Bus looks up the object it is for: the first call for the
// bridge puts the guard in its place, and so is checked itself.
void takeBridgesPlace(const QDBusMessage& message)
{
    static bool done = false;
    if (done || message.type() != QDBusMessage::MethodCallMessage || !message.path().startsWith(bridgePath))
        return;
    QDBusConnection bus(QStringLiteral("a11y"));
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(bridgePath));
    if (!bridge)
        return;
    done = true;
    auto* guard = new Guard(bridge);
    bus.unregisterObject(bridgePath);
    if (!bus.registerVirtualObject(bridgePath, guard, QDBusConnection::SubPath)) {
        bus.registerVirtualObject(bridgePath, bridge, QDBusConnection::SubPath);
        delete guard;
    }
}

} // namespace
#endif // FRONDIVIA_ATSPI_GUARD
#endif // FRONDIVIA_HAVE_QTDBUS

void installAtSpiGuard()
{
#ifdef FRONDIVIA_ATSPI_GUARD
    static const bool installed = [] {
        qDBusAddSpyHook(takeBridgesPlace);
        return true;
    }();
    Q_UNUSED(installed);
#endif
}
