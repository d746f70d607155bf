#include "desktop/seam/display_opening.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace lesson {

namespace {

// Qt's options that take the next argument as their value, and those that stand alone; any
// may be written with one dash or two. -style, -stylesheet and -qmljsdebugger also take
// "=value".
constexpr const char* kQtOptionsWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                               "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                               "display", "geometry", "style", "stylesheet", "qmljsdebugger"};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb"};
constexpr const char* kQtOptionsWithEquals[] = {"style=", "stylesheet=", "qmljsdebugger="};

// The option's name without its dashes, or an empty string for what is not an option.
QString optionName(const QString& argument) {
    if (argument.startsWith(QLatin1String("--"))) return argument.mid(2);
    if (argument.startsWith(QLatin1Char('-'))) return argument.mid(1);
    return {};
}

template <std::size_t N>
bool isOneOf(const QString& name, const char* const (&names)[N]) {
    for (const char* candidate : names)
        if (name == QLatin1String(candidate)) return true;
    return false;
}

// The value of Qt's option `name` on the command line (its last one), or an empty string.
QString qtOptionValue(const QStringList& arguments, const char* name) {
    QString value;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (optionName(arguments[i]) == QLatin1String(name)) value = arguments[i + 1];
    return value;
}

QString environment(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

struct Held {
    QtMsgType type;
    QString category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
bool opening = false;
QStringList openingArguments;
std::vector<Held> heldMessages;

void onMessageWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // Qt would abort with advice about reinstalling; the display is what failed.
        std::fprintf(stderr, "%s\n", DisplayOpening::failureLine(openingArguments).toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.push_back({type, QString::fromLatin1(context.category ? context.category : "default"), message});
}

}  // namespace

QStringList withoutQtOptions(const QStringList& arguments) {
    QStringList ours;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString name = i == 0 ? QString() : optionName(arguments[i]);
        if (isOneOf(name, kQtFlags)) continue;
        if (isOneOf(name, kQtOptionsWithValue) && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        bool withEquals = false;
        for (const char* prefix : kQtOptionsWithEquals) withEquals = withEquals || name.startsWith(QLatin1String(prefix));
        if (withEquals) continue;
        ours << arguments[i];
    }
    return ours;
}

QString DisplayOpening::failureLine(const QStringList& arguments) {
    QString xDisplay = qtOptionValue(arguments, "display");
    if (xDisplay.isEmpty()) xDisplay = environment("DISPLAY");
    const QString waylandDisplay = environment("WAYLAND_DISPLAY");
    QString chosen = qtOptionValue(arguments, "platform");
    if (chosen.isEmpty()) chosen = environment("QT_QPA_PLATFORM");
    const QString line = QCoreApplication::applicationName() + QStringLiteral(": 画面を開けません：%1。");
    if (chosen.isEmpty() && xDisplay.isEmpty() && waylandDisplay.isEmpty())
        return line.arg(QStringLiteral("DISPLAY も WAYLAND_DISPLAY も設定されていません"));

    // The platforms that Qt tried, in its order: those asked for, else X and, in a Wayland
    // session, Wayland first.
    QStringList platforms;
    for (const QString& asked : chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        platforms << asked.section(QLatin1Char(':'), 0, 0);
    if (platforms.isEmpty()) {
        if (environment("XDG_SESSION_TYPE") == QLatin1String("wayland")) platforms << QStringLiteral("wayland");
        platforms << QStringLiteral("xcb");
    }
    QStringList reasons;
    for (const QString& platform : platforms) {
        if (platform == QLatin1String("xcb"))
            reasons << (xDisplay.isEmpty() ? QStringLiteral("DISPLAY が設定されていません")
                                           : QStringLiteral("X のディスプレイ「%1」に接続できません").arg(xDisplay));
        else if (platform.startsWith(QLatin1String("wayland")))
            // Without WAYLAND_DISPLAY a Wayland client tries wayland-0.
            reasons << QStringLiteral("Wayland のディスプレイ「%1」に接続できません")
                           .arg(waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay);
        else
            reasons << QStringLiteral("表示の方式「%1」を使えません").arg(platform);
    }
    reasons.removeDuplicates();
    return line.arg(reasons.join(QStringLiteral("。")));
}

DisplayOpening::DisplayOpening(const QStringList& arguments) {
    openingArguments = arguments;
    opening = true;
    previousHandler = qInstallMessageHandler(onMessageWhileOpening);
}

DisplayOpening::~DisplayOpening() { opened(); }

void DisplayOpening::opened() {
    if (!opening) return;
    opening = false;
    qInstallMessageHandler(previousHandler);
    for (const Held& message : std::exchange(heldMessages, {})) {
        const QByteArray category = message.category.toLatin1();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        if (previousHandler)
            previousHandler(message.type, context, message.text);
        else
            std::fprintf(stderr, "%s: %s\n", category.constData(), message.text.toLocal8Bit().constData());
    }
}

}  // namespace lesson
