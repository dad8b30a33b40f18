// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kn330 {

bool installQtPolish(QCoreApplication& app)
{
    // Owned by the application: a translator must outlive every text it
    // translates.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace kn330
