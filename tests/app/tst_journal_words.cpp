// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The journal dialog in the installer's words: fields by their panel
// labels, results in the window's language alone, and the CSV export with
// the format and the transmitter number in cells of their own.

#include "journal_dialog.h"

#include "format.h"
#include "frequency.h"
#include "journal_entry.h"
#include "journal_store.h"
#include "ui_translations.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kn330;

class JournalWordsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Builds one "okt" entry as the panel would record it: the fields come from a panel state
    // whose transmitter-number control holds "017". Each test starts from a fresh copy.
    journal::Entry oktEntry() const
    {
        journal::Entry e;
        e.started = e.ended = QDateTime::currentDateTimeUtc();
        e.program = "kn330";
        e.format = "okt";
        PanelState state(larsOkt());
        state.setText("Nr_nad_okt", "017");
        e.fields = journal::fieldsOf(state);
        e.outcome = "programmed";
        return e;
    }

private slots:
    void fieldsByTheirLabelsAndResultsInWords()
    {
        const QString text = JournalDialog::describe(oktEntry());
        // The control "Nr_nad_okt" must appear under its panel label, with its value in quotes, on
        // an indented line of its own.
        QVERIFY2(text.contains("\n  Numer nadajnika (000-777): \"017\"\n"), qPrintable(text));
        // The stored outcome key "programmed" must be shown as the Polish word.
        QVERIFY2(text.contains("\nWynik: zaprogramowany\n"), qPrintable(text));
        // No control's name and no outcome's key word is left for a person
        // to decode.
        for (const char* raw : {"Nr_nad_okt", "Nr_sys_okt", "_okt", "programmed"})
            QVERIFY2(!text.contains(raw), qPrintable(QString(raw) + " in\n" + text));

        // The frequency entry names its frequency.
        journal::Entry f = oktEntry();
        f.format = QString::fromUtf8(journal::kFrequencyFormat.data());
        // The field is keyed by the name of the frequency button at index 2. Its true value is
        // expected to read "Częstotliwość C: tak", not the raw object name.
        f.fields = {{QString::fromUtf8(kFrequencyButtonNames[2].data()), QJsonValue(true)}};
        f.outcome = "cancelled";
        const QString frequency = JournalDialog::describe(f);
        QVERIFY2(frequency.contains("\n  Częstotliwość C: tak\n"), qPrintable(frequency));
        QVERIFY2(frequency.contains("Wynik: anulowany\n"), qPrintable(frequency));
        QVERIFY(!frequency.contains("RadioButton"));
    }

    void csvHasFormatAndNumberApart()
    {
        // Each test gets a new temporary directory, so this journal holds only the one appended
        // entry.
        const QString path = dir_.filePath("journal.sqlite");
        journal::appendEntry(path, oktEntry());
        JournalDialog dialog(path);
        const QString csv = dir_.filePath("out.csv");
        // Replacing the path prompt lets exportCsv write to a known file without showing a dialog.
        dialog.askExportPath = [&] { return csv; };
        dialog.exportCsv();
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split("\r\n");
        const QStringList heading = lines.value(0).split(';'), row = lines.value(1).split(';');
        // Columns are found by their heading text, not by position. A missing heading gives -1 and
        // fails the next check.
        const qsizetype format = heading.indexOf("Format"), number = heading.indexOf("Numer nadajnika");
        // If format and number shared one cell, both comparisons below could not pass.
        QVERIFY(format >= 0 && number >= 0 && number != format);
        QCOMPARE(row.value(format), QString("okt"));
        QCOMPARE(row.value(number), QString("017"));
    }

    // Last: the English texts stay installed. The entry, stored with its
    // Polish message, is described wholly in English.
    void describedInTheWindowsLanguage()
    {
        // This changes the texts for the whole application, and later slots would see English.
        // QTEST_MAIN runs slots in declaration order, which is why this one comes last.
        QVERIFY(installWindowTexts(*QCoreApplication::instance(), UiLanguage::English));
        journal::Entry e = oktEntry();
        // The Polish message must not show through: the regex below would catch its words.
        e.message = QStringLiteral("Parametry pracy KN330 zaprogramowane poprawnie !!!");
        const QString text = JournalDialog::describe(e);
        for (const char* line : {"\nResult: programmed\n", "\nFields:\n", "\nBlocks (hex):\n",
                                 "\n  no block was sent"})
            QVERIFY2(text.contains(line), qPrintable(QString(line) + " not in\n" + text));
        // Any Polish letter or listed Polish word in the description fails the test. The word
        // boundaries keep English words such as "Format" from matching.
        static const QRegularExpression polish(QStringLiteral(
            "[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]|\\b(Początek|Koniec|Plik|Wynik|Komunikat|Pola|Bloki|brak|tak|"
            "nie|Numer|nadajnika|zaprogramowany)\\b"));
        const QRegularExpressionMatch found = polish.match(text);
        QVERIFY2(!found.hasMatch(), qPrintable(found.captured() + " in\n" + text));
        QVERIFY2(text.contains("\n  Transmitter number (000-777): \"017\"\n"), qPrintable(text));

        journal::Entry f = oktEntry();
        f.format = QString::fromUtf8(journal::kFrequencyFormat.data());
        f.fields = {{QString::fromUtf8(kFrequencyButtonNames[2].data()), QJsonValue(true)}};
        const QString frequency = JournalDialog::describe(f);
        // The frequency format's name is also shown in English, not as its stored key.
        QVERIFY2(frequency.contains("\nFormat: Frequency\n"), qPrintable(frequency));
        QVERIFY2(frequency.contains("\n  Frequency C: yes\n"), qPrintable(frequency));
    }
};

QTEST_MAIN(JournalWordsTest)
#include "tst_journal_words.moc"
