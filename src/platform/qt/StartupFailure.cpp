#include "platform/qt/StartupFailure.h"

#include <QRegularExpression>

namespace {

QString Quoted(const QString& Name)
{
    return u'\u201e' + Name + u'\u201c';
}

// The socket a Wayland client connects to: WAYLAND_DISPLAY (wayland-0 when unset) in
// XDG_RUNTIME_DIR unless it is a path. Empty when there is no folder to look in.
QString WaylandSocket()
{
    QString Name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (Name.isEmpty())
        Name = QStringLiteral("wayland-0");
    if (Name.startsWith(u'/'))
        return Name;
    const QString Folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return Folder.isEmpty() ? QString() : Folder + u'/' + Name;
}

// Why the plugin that was found did not start, from what it said before it gave up.
QString LoadFailure(const QString& Plugin, const QString& Reason)
{
    if (Plugin.startsWith(QLatin1String("xcb")) &&
        Reason.contains(QLatin1String("could not connect to display"))) {
        const QString Display = qEnvironmentVariable("DISPLAY");
        if (!Display.isEmpty())
            return QStringLiteral("Keine Verbindung zur Anzeige %1.").arg(Quoted(Display));
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            return QStringLiteral(
                "Keine Anzeige verf\u00fcgbar: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.");
        return QStringLiteral("Keine Anzeige verf\u00fcgbar: DISPLAY ist nicht gesetzt.");
    }
    if (Plugin.startsWith(QLatin1String("wayland")) &&
        Reason.contains(QLatin1String("wl_display"))) {
        const QString Socket = WaylandSocket();
        if (Socket.isEmpty())
            return QStringLiteral(
                "Keine Verbindung zur Wayland-Anzeige %1: XDG_RUNTIME_DIR ist nicht gesetzt.")
                .arg(Quoted(qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"))));
        return QStringLiteral("Keine Verbindung zur Wayland-Anzeige %1.").arg(Quoted(Socket));
    }
    if (Reason.isEmpty())
        return QStringLiteral("Das Plattform-Plugin %1 lie\u00df sich nicht laden.")
            .arg(Quoted(Plugin));
    return QStringLiteral("Das Plattform-Plugin %1 lie\u00df sich nicht laden: %2")
        .arg(Quoted(Plugin), Reason);
}

QString NotFound(const QString& Plugin, const QString& Fatal)
{
    static const QRegularExpression Available(QStringLiteral("plugins are: *([^\\n]*?)\\.?\\s*$"));
    const QString Names = Available.match(Fatal).captured(1).trimmed();
    return QStringLiteral("Das Plattform-Plugin %1 ist nicht vorhanden (vorhanden: %2).")
        .arg(Quoted(Plugin), Names.isEmpty() ? QStringLiteral("keines") : Names);
}

} // namespace

QStringList StartupFailureLines(const std::vector<THeldMessage>& Held, const QString& Fatal)
{
    static const QRegularExpression PluginLine(
        QStringLiteral("Could not (find|load) the Qt platform plugin \"([^\"]*)\""));
    QStringList Lines;
    QString Reason;
    for (const THeldMessage& Message : Held) {
        const QRegularExpressionMatch Match = PluginLine.match(Message.Text);
        if (!Match.hasMatch()) {
            Reason = Message.Text.trimmed();
            continue;
        }
        const QString Plugin = Match.captured(2);
        const QString Line = Match.captured(1) == QLatin1String("find")
            ? NotFound(Plugin, Fatal)
            : LoadFailure(Plugin, Reason);
        Reason.clear();
        // Without DISPLAY the X11 plugin was only the toolkit's fallback after another one: its
        // failure says nothing new.
        if (!Lines.isEmpty() && Plugin.startsWith(QLatin1String("xcb")) &&
            qEnvironmentVariableIsEmpty("DISPLAY"))
            continue;
        if (Lines.size() < 2)
            Lines.append(Line);
    }
    if (Lines.isEmpty())
        Lines.append(Fatal.section(u'\n', 0, 0).trimmed());
    return Lines;
}
