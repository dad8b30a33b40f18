// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// kn330: programs the KN330 radio alarm transmitter.

#include "application.h"
#include "first_frame.h"
#include "program_dir.h"
#include "qt_translation.h"
#include "test.h"
#include "texts.h"
#include "ui_translations.h"
#include "window_command_line.h"
#include "window_icon.h"

#include "kn330_version.h"

#include <iostream>

namespace {

QStringList argumentList(int argc, char** argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

// Qt's own texts (file dialogs, message boxes' buttons) in Polish; in
// English Qt speaks its own language.
void installQtTexts(QCoreApplication& app, kn330::UiLanguage language)
{
    if (language == kn330::UiLanguage::Polish)
        kn330::installQtPolish(app);
}

} // namespace

int main(int argc, char** argv)
{
    using kn330::WindowArguments;
    const kn330::UiLanguage language = kn330::windowLanguage(kn330::processEnv);
    // --help and --version answer before the GUI starts, so that they work
    // without a display (help2man, a terminal over ssh); so does a mistake
    // in our own options, which Qt's platform plugin could not report where
    // there is no display.
    switch (kn330::parseWindowArguments(kn330::withoutQtOptions(argumentList(argc, argv))).action) {
    case WindowArguments::Action::Help:
        std::cout << kn330::windowHelpText().toStdString();
        return 0;
    case WindowArguments::Action::Version: std::cout << kn330::versionText("kn330"); return 0;
    case WindowArguments::Action::Error: {
        // Parsed again with the texts in place, to say it in the window's
        // language.
        QCoreApplication core(argc, argv);
        kn330::installWindowTexts(core, language);
        installQtTexts(core, language);
        const WindowArguments again =
            kn330::parseWindowArguments(kn330::withoutQtOptions(QCoreApplication::arguments()));
        std::cerr << "kn330: " << again.error.toStdString() << std::endl;
        return 2;
    }
    case WindowArguments::Action::Run: break;
    }

    Kn330Application app(argc, argv);
    Kn330Application::setApplicationName(QString::fromUtf8(kn330::texts::kApplicationTitle));
    Kn330Application::setApplicationVersion(QString::fromUtf8(kn330::kVersion));
    // Names the desktop entry, so the desktop shows the window with its icon.
    Kn330Application::setDesktopFileName(QStringLiteral("kn330"));
    // The window's own texts before any widget takes one.
    kn330::installWindowTexts(app, language);

    const WindowArguments arguments = kn330::parseWindowArguments(Kn330Application::arguments());
    if (arguments.action == WindowArguments::Action::Error) {
        std::cerr << "kn330: " << arguments.error.toStdString() << std::endl;
        return 2;
    }

    TForm1 form(kn330::programFolders());
    form.show();
    // None of these is on the first frame: the icon (four pictures to
    // decode) shows in the task bar, Qt's texts only in its dialogs, and the
    // file loads into a panel not shown yet. Qt's texts come before the file,
    // whose load may end in a message box.
    kn330::afterFirstFrame(form, [&app, &form, language, file = arguments.file] {
        Kn330Application::setWindowIcon(kn330::windowIcon());
        installQtTexts(app, language);
        if (!file.isEmpty())
            form.openSettingsFile(file);
    });
    return Kn330Application::exec();
}
