// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "window_command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <string_view>

namespace kn330 {

namespace {

// The options QGuiApplication and QApplication take out of the command line
// when they start (Qt's documentation of both), with and without a value.
constexpr std::array<std::string_view, 16> kQtOptionsWithValue = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowtitle",
    "title",
    "qwindowicon",
    "icon",
    "session",
    "display",
    "style",
    "stylesheet",
    "name",
    "visual",
};
// Options Qt takes on their own, without a value, so the argument after them stays in the list.
constexpr std::array<std::string_view, 7> kQtFlags = {
    "reverse", "widgetcount", "nograb", "dograb", "sync", "testability", "qmljsdebugger",
};

// True only when `name` equals one of `names` exactly. An empty name, which a positional argument
// gets, matches none of them.
bool isOneOf(const QString& name, auto const& names)
{
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) {
        // Built from pointer and size, so the comparison uses the view's own length.
        return name == QLatin1String(n.data(), static_cast<qsizetype>(n.size()));
    });
}

} // namespace

// Walks the arguments once and keeps the program's name and everything unknown to Qt. At "--" it
// keeps that marker and all that follows, unread. Example: {"kn330", "-style", "fusion", "a.okt"}
// gives name "style" with no '=', so "fusion" is skipped as its value and the result is {"kn330",
// "a.okt"}. With "--style=fusion" only that one argument goes.
QStringList withoutQtOptions(const QStringList& arguments)
{
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--")) {
            rest += arguments.mid(i);
            break;
        }
        // -style fusion, --style fusion, -style=fusion.
        QString name = a.startsWith(QLatin1String("--")) ? a.mid(2)
            : a.startsWith(QLatin1Char('-'))             ? a.mid(1)
                                                         : QString();
        // Checked before section() cuts the "=value" off, since afterwards the name alone remains.
        const bool hasValue = name.contains(QLatin1Char('='));
        name = name.section(QLatin1Char('='), 0, 0);
        // The first argument is the program's name and is never taken out, even if it reads like
        // an option.
        if (i > 0 && isOneOf(name, kQtOptionsWithValue)) {
            // The value is the next argument, so it is skipped too. If the option is last, i
            // passes the end and the loop stops.
            if (!hasValue)
                ++i;
            continue;
        }
        if (i > 0 && isOneOf(name, kQtFlags))
            continue;
        // Positional arguments and options Qt does not know stay for parseWindowArguments to
        // judge.
        rest << a;
    }
    return rest;
}

// parse() rather than process(), so nothing is printed and the program does not exit here. The
// caller acts on the result. Help and version are tested before the parse's success, so an unknown
// option next to them does not turn the result into an error.
WindowArguments parseWindowArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help({"h", "help"}, {});
    const QCommandLineOption version({"V", "version"}, {});
    parser.addOptions({help, version});
    const bool parsed = parser.parse(arguments);

    WindowArguments result;
    if (parser.isSet(help))
        result.action = WindowArguments::Action::Help;
    else if (parser.isSet(version))
        result.action = WindowArguments::Action::Version;
    else if (!parsed)
        result = {
            WindowArguments::Action::Error,
            {},
            QCoreApplication::translate("kn330", "%1 (zobacz --help)").arg(parser.errorText())};
    else if (parser.positionalArguments().size() > 1)
        result = {
            WindowArguments::Action::Error,
            {},
            QCoreApplication::translate("kn330", "najwyżej jeden plik ustawień (zobacz --help)")};
    else if (!parser.positionalArguments().isEmpty())
        result.file = parser.positionalArguments().front();
    return result;
}

QString windowHelpText()
{
    return QStringLiteral(
        R"(Usage: kn330 [OPTION] [FILE]
Programs the KN330 radio alarm transmitter over a serial line: a window in
Polish where the installer picks the monitoring system ("Wybór systemu"),
fills in its parameters, saves and loads them, and presses "Programuj".

FILE, a settings file (*.okt, *.dec, *.vis, *.nok or *.mul), opens in the
panel of its format, chosen by the extension, as that panel's "Załaduj"
would load it; a file that cannot be loaded is reported in the window,
which then starts without it.

Options:
  -h, --help       show this help and exit
  -V, --version    show the version and exit

Qt's own options (such as -platform or -style) apply as well.

Environment:
  KN330_COMn       the device of COMn, n from 1 to 4, over the one chosen in
                   "Opcje" (default /dev/ttyS0 to /dev/ttyS3),
                   e.g. KN330_COM1=/dev/ttyUSB0

Files:
  config.dat       the chosen serial port
  kn330.ini        the device chosen for each COMn (group "ports")
  default.EXT      the settings that choosing a format in the menu loads
                   (default.okt, default.dec, default.vis, default.nok,
                   default.mul)
  journal.sqlite   the programming journal (state, not configuration)

An installed kn330 keeps these files in $XDG_CONFIG_HOME/kn330 (by default
~/.config/kn330), which it creates, and the journal in $XDG_STATE_HOME/kn330
(by default ~/.local/state/kn330); run from its build folder, it keeps them
all next to the executable.

See also kn330ctl(1), the same work from the command line, and kn330-sim(1),
a simulated transmitter for trying kn330 without one.
)");
}

} // namespace kn330
