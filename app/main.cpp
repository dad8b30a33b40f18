// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// kn330: programs the KN330 radio alarm transmitter.

#include "application.h"
#include "program_dir.h"
#include "qt_translation.h"
#include "test.h"
#include "texts.h"
#include "ui_translations.h"
#include "window_command_line.h"
#include "window_icon.h"

#include "kn330_version.h"

#include <QTimer>

#include <iostream>

namespace {

QStringList argumentList(int argc, char** argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

// The window's texts, and in Polish Qt's own (file dialogs, buttons); in
// English Qt speaks its own language.
void installTexts(QCoreApplication& app, kn330::UiLanguage language)
{
    kn330::installWindowTexts(app, language);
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
        installTexts(core, language);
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
    Kn330Application::setWindowIcon(kn330::windowIcon());
    installTexts(app, language);

    const WindowArguments arguments = kn330::parseWindowArguments(Kn330Application::arguments());
    if (arguments.action == WindowArguments::Action::Error) {
        std::cerr << "kn330: " << arguments.error.toStdString() << std::endl;
        return 2;
    }

    TForm1 form(kn330::programFolders());
    form.show();
    if (!arguments.file.isEmpty())
        QTimer::singleShot(0, &form,
                           [&form, file = arguments.file] { form.openSettingsFile(file); });
    return Kn330Application::exec();
}
