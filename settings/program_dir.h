// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Where the window keeps config.dat and the default settings files
// (default.okt ...), and the programming journal. Next to the executable, as
// installers have always found them; but an installed kn330 lives in a
// folder the user cannot or should not write (/usr/bin), and then the files
// go to the user's configuration folder instead, in the same formats, and
// the journal to the user's state folder. kn330ctl sits beside the window
// (in /usr/bin, or build/bin) and so finds the same folders by the same
// rule.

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

// The folder for state, what the programs record rather than what the user
// chooses (the programming journal): by the same rule, with
// $XDG_STATE_HOME/kn330, else $HOME/.local/state/kn330. Run from a build
// folder, the state stays beside the executable, with config.dat.
QString chooseStateDir(const ExecutableFolder& executable, const QProcessEnvironment& environment);

// The folders for this run: chooseProgramDir and chooseStateDir for the
// running executable and the process's environment, created when missing
// (the state folder with permission 0700, as XDG asks: the journal is the
// user's own record).
QString programDir();
QString stateDir();

// Both folders of a run. The window is given them; its tests give one
// temporary folder for both, as a build folder has.
struct ProgramFolders {
    QString config; // config.dat, kn330.ini, default.<ext>
    QString state;  // the programming journal
};
ProgramFolders programFolders();

} // namespace kn330
