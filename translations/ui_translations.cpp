// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "ui_translations.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTranslator>

namespace kn330 {

namespace {

UiLanguage installedLanguage = UiLanguage::Polish;

// Owned by the application: a translator must outlive every text it
// translates.
bool install(QCoreApplication& app, const QString& name)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(name, QStringLiteral(":/i18n"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace

bool installWindowTexts(QCoreApplication& app, UiLanguage language)
{
    installedLanguage = language;
    return language == UiLanguage::Polish || install(app, QStringLiteral("kn330_en"));
}

bool installCommandLineTexts(QCoreApplication& app, UiLanguage language)
{
    installedLanguage = language;
    return language == UiLanguage::Polish ? install(app, QStringLiteral("kn330_pl"))
                                          : install(app, QStringLiteral("kn330_en"));
}

QLocale textLocale()
{
    return installedLanguage == UiLanguage::Polish
        ? QLocale(QLocale::Polish, QLocale::Poland)
        : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString translated(std::string_view source)
{
    // translate() wants a terminated string; a view need not be one.
    const QByteArray text(source.data(), static_cast<qsizetype>(source.size()));
    return QCoreApplication::translate(kTextContext, text.constData());
}

std::string translatedUtf8(std::string_view source) { return translated(source).toStdString(); }

} // namespace kn330
