// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "mnemonics.h"

#include "qt_text.h"
#include "translatable.h"
#include "ui_translations.h"

namespace kn330 {

namespace {

struct Marked {
    std::string_view caption;
    std::string_view marked;
};

// Grouped by where the captions meet; within a group no letter twice.
constexpr Marked kMarked[] = {
    // The menu bar, with the buttons of the panel shown below it.
    {"Wybór systemu", KN330_TR_NOOP("kn330", "&Wybór systemu")},
    {"Częstotliwość", KN330_TR_NOOP("kn330", "&Częstotliwość")},
    {"Opcje", KN330_TR_NOOP("kn330", "&Opcje")},
    {"Informacje", KN330_TR_NOOP("kn330", "&Informacje")},
    {"Dodatki", KN330_TR_NOOP("kn330", "&Dodatki")},
    {"Załaduj", KN330_TR_NOOP("kn330", "&Załaduj")},
    {"Zapisz", KN330_TR_NOOP("kn330", "Zapi&sz")},
    {"Programuj", KN330_TR_NOOP("kn330", "&Programuj")},
    {"Anuluj", KN330_TR_NOOP("kn330", "&Anuluj")},
    {"Ustaw", KN330_TR_NOOP("kn330", "&Ustaw")},
    {"Wybierz", KN330_TR_NOOP("kn330", "W&ybierz")},
    // The port panel's choices, beside its buttons.
    {"Urządzenie:", KN330_TR_NOOP("kn330", "&Urządzenie:")},
    {"Szybkie programowanie", KN330_TR_NOOP("kn330", "&Szybkie programowanie")},
    // "Wybór systemu".
    {"KN330 - LARS Oktalny", KN330_TR_NOOP("kn330", "KN330 - &LARS Oktalny")},
    {"KN330 - LARS1 Dziesiętny", KN330_TR_NOOP("kn330", "KN330 - LARS1 &Dziesiętny")},
    {"KN330 - MILCOL D", KN330_TR_NOOP("kn330", "KN330 - &MILCOL D")},
    {"KN330 - Centurion NR4-K3", KN330_TR_NOOP("kn330", "KN330 - Centurion &NR4-K3")},
    {"KN330 - Centurion MULTI", KN330_TR_NOOP("kn330", "KN330 - Centurion M&ULTI")},
    // "Informacje" and "Dodatki".
    {"O programie…", KN330_TR_NOOP("kn330", "&O programie…")},
    {"Dziennik programowania…", KN330_TR_NOOP("kn330", "&Dziennik programowania…")},
    {"Uruchom wersję DOS-ową", KN330_TR_NOOP("kn330", "&Uruchom wersję DOS-ową")},
    // The journal's dialog.
    {"Szukaj:", KN330_TR_NOOP("kn330", "&Szukaj:")},
    {"Eksportuj CSV…", KN330_TR_NOOP("kn330", "&Eksportuj CSV…")},
    {"Załaduj do panelu", KN330_TR_NOOP("kn330", "&Załaduj do panelu")},
    {"Zamknij", KN330_TR_NOOP("kn330", "Za&mknij")},
    // The access-code dialog and the series' dialogs ("Anuluj" and
    // "Programuj" as above).
    {"OK", KN330_TR_NOOP("kn330", "&OK")},
    {"Powtórz", KN330_TR_NOOP("kn330", "Po&wtórz")},
    {"Pomiń", KN330_TR_NOOP("kn330", "Po&miń")},
    {"Zakończ", KN330_TR_NOOP("kn330", "&Zakończ")},
};

} // namespace

QString withMnemonic(std::string_view caption)
{
    // The marked caption is what is translated: each language puts its own
    // Alt letters, none twice where the Polish ones are not.
    for (const Marked& m : kMarked)
        if (m.caption == caption)
            return translated(m.marked);
    return translated(caption);
}

QString withMnemonic(const QString& caption)
{
    const QByteArray utf8 = caption.toUtf8();
    return withMnemonic(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace kn330
