// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Numbers the window shows are written in the window's language, not the
// machine's: the run's time in the status bar has a decimal comma in Polish
// and a decimal point in English, under any locale the machine runs with.

#include "run_outcome.h"
#include "run_summary.h"
#include "ui_translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

using namespace kn330;

class NumberLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void runTimeInTheWindowsLanguage()
    {
        // The machine's locale says otherwise in both halves.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const RunResult ok{RunOutcome::Programmed};

        // Polish: the window's language until another is installed.
        QCOMPARE(runTimeText(5'500), QStringLiteral("5,5 s"));
        QCOMPARE(runProgressText(7'340, 2, 3), QStringLiteral("blok 2/3 · 7,3 s"));
        QCOMPARE(runSummaryText(ok, QStringLiteral("017"), 99'900),
                 QStringLiteral("017 OK · 99,9 s"));

        QVERIFY(installWindowTexts(*QCoreApplication::instance(), UiLanguage::English));
        QCOMPARE(runTimeText(5'500), QStringLiteral("5.5 s"));
        QCOMPARE(runTimeText(0), QStringLiteral("0.0 s"));
        QCOMPARE(runProgressText(7'340, 2, 3), QStringLiteral("block 2/3 · 7.3 s"));
        QCOMPARE(runSummaryText(ok, QStringLiteral("017"), 99'900),
                 QStringLiteral("017 OK · 99.9 s"));
        // Longer than anything a run takes: no thousands separator either.
        QCOMPARE(runTimeText(1'234'500), QStringLiteral("1234.5 s"));
    }
};

QTEST_MAIN(NumberLanguageTest)
#include "tst_number_language.moc"
