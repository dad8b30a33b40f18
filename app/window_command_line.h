// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The window's command line: kn330 [--help | --version] [FILE]. FILE is a
// settings file that the window opens in its format's panel.

#include <QString>
#include <QStringList>

namespace kn330 {

struct WindowArguments {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString file;  // Run: the settings file to open, empty for none
    QString error; // Error: one line for standard error
};

// Parses the arguments, the program's name first. --help and --version win
// over anything else given with them, so they answer even next to options
// only Qt knows (-platform ...), before Qt has taken those out.
WindowArguments parseWindowArguments(const QStringList& arguments);

// The arguments without the options Qt's window classes take for
// themselves (-platform xcb, -style=fusion ...): what is left is ours, and
// can be judged before the GUI starts, also where it could not start.
QStringList withoutQtOptions(const QStringList& arguments);

// What --help prints; help2man makes the man page kn330(1) from it.
QString windowHelpText();

} // namespace kn330
