// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// kn330: programs the KN330 radio alarm transmitter.

#include "application.h"
#include "program_dir.h"
#include "test.h"
#include "texts.h"

int main(int argc, char** argv)
{
    Kn330Application app(argc, argv);
    Kn330Application::setApplicationName(QString::fromUtf8(kn330::texts::kApplicationTitle));
    // Names the desktop entry, so the desktop shows the window with its icon.
    Kn330Application::setDesktopFileName(QStringLiteral("kn330"));
    TForm1 form(kn330::programDir());
    form.show();
    return Kn330Application::exec();
}
