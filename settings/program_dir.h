// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Where the window keeps config.dat and the default settings files
// (default.okt ...). Next to the executable, as installers have always found
// them; but an installed kn330 lives in a folder the user cannot or should
// not write (/usr/bin), and then the files go to the user's configuration
// folder instead, in the same formats. kn330ctl sits beside the window (in
// /usr/bin, or build/bin) and so finds the same folder by the same rule.

#include <QProcessEnvironment>
#include <QString>

namespace kn330 {

// What start-up knows about the executable's folder.
struct ExecutableFolder {
    QString path;
    bool writable = false;  // the user may create files in it
    bool installed = false; // part of an installation (a package or `cmake --install`)
};

// The folder for config.dat and default.<ext>: the executable's folder when
// it is writable and not installed; otherwise $XDG_CONFIG_HOME/kn330 (an
// absolute XDG_CONFIG_HOME only, as XDG asks), else $HOME/.config/kn330. With
// neither variable usable, the executable's folder after all.
QString chooseProgramDir(const ExecutableFolder& executable,
                         const QProcessEnvironment& environment);

// The folder for this run: chooseProgramDir for the running executable and
// the process's environment; a configuration folder is created when missing.
QString programDir();

} // namespace kn330
