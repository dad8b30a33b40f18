// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "mnemonics.h"

#include "qt_text.h"

namespace kn330 {

namespace {

struct Marked {
    std::string_view caption;
    std::string_view marked;
};

// Grouped by where the captions meet; within a group no letter twice.
constexpr Marked kMarked[] = {
    // The menu bar, with the buttons of the panel shown below it.
    {"Wybór systemu", "&Wybór systemu"},
    {"Częstotliwość", "&Częstotliwość"},
    {"Opcje", "&Opcje"},
    {"Informacje", "&Informacje"},
    {"Dodatki", "&Dodatki"},
    {"Załaduj", "&Załaduj"},
    {"Zapisz", "Zapi&sz"},
    {"Programuj", "&Programuj"},
    {"Anuluj", "&Anuluj"},
    {"Ustaw", "&Ustaw"},
    {"Wybierz", "W&ybierz"},
    // "Wybór systemu".
    {"KN330 - LARS Oktalny", "KN330 - &LARS Oktalny"},
    {"KN330 - LARS1 Dziesiętny", "KN330 - LARS1 &Dziesiętny"},
    {"KN330 - MILCOL D", "KN330 - &MILCOL D"},
    {"KN330 - Centurion NR4-K3", "KN330 - Centurion &NR4-K3"},
    {"KN330 - Centurion MULTI", "KN330 - Centurion M&ULTI"},
    // "Informacje" and "Dodatki".
    {"O programie…", "&O programie…"},
    {"Dziennik programowania…", "&Dziennik programowania…"},
    {"Uruchom wersję DOS-ową", "&Uruchom wersję DOS-ową"},
    // The journal's dialog.
    {"Szukaj:", "&Szukaj:"},
    {"Eksportuj CSV…", "&Eksportuj CSV…"},
    {"Załaduj do panelu", "&Załaduj do panelu"},
    {"Zamknij", "Za&mknij"},
};

} // namespace

QString withMnemonic(std::string_view caption)
{
    for (const Marked& m : kMarked)
        if (m.caption == caption)
            return qs(m.marked);
    return qs(caption);
}

QString withMnemonic(const QString& caption)
{
    const QByteArray utf8 = caption.toUtf8();
    return withMnemonic(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace kn330
