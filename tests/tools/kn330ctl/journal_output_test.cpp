// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// `kn330ctl journal --json` and `--csv` are written row by row from what the
// journal stores. Their bytes must be those of rendering the entries as they
// were written, whole, with Qt's JSON writer and the CSV table: key order,
// layout, escapes, the entries' order and the filters included. The fixture
// holds what such a writer can get wrong: control characters, quotes,
// backslashes, Polish letters, characters beyond the basic plane, repeated
// and unsorted field names, entries without fields or blocks, two runs
// started in the same millisecond, and a row whose JSON was edited by hand.

#include "journal_csv.h"
#include "journal_json.h"
#include "journal_store.h"
#include "json_output.h"
#include "qt_text.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace kn330::cli {
namespace {

using journal::Entry;
using journal::Filter;

const QDateTime kNoon = QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0, 125), Qt::UTC);

Entry entry(const FormatDef& format, const QString& number, int minutesAgo)
{
    Entry e =
        journal::beginEntry("kn330ctl", QStringLiteral("COM2"), QStringLiteral("/dev/ttyUSB0"));
    e.started = kNoon.addSecs(-60 * minutesAgo);
    e.format = qs(format.suffix);
    PanelState panel(format);
    panel.setText(std::string("Nr_nad_") + std::string(format.suffix), number.toStdString());
    e.fields = journal::fieldsOf(panel);
    e.settingsFile = QStringLiteral("/home/instalator/obiekty/Łódź żółć.") + e.format;
    RunResult result{RunOutcome::Programmed, RunStep::Block, 1, 1};
    BlockExchange exchange;
    exchange.sent = format.blocks.at(0).encode(panel);
    exchange.echo.assign(exchange.sent.begin(), exchange.sent.end());
    result.exchanges.push_back(exchange);
    journal::endEntry(e, result, e.started.addSecs(6));
    return e;
}

std::vector<Entry> fixture()
{
    std::vector<Entry> entries;
    entries.push_back(entry(larsOkt(), "017", 120));
    entries.push_back(entry(larsDec(), "0017", 60));
    Entry odd = entry(larsOkt(), "200", 30);
    odd.device = QString::fromUtf8("/dev/\x1b]0;t\x07 \"q\" \\ \x7f\t\r\n\x01\x1f");
    odd.message = QString::fromUtf8("Błąd\nlinia 2; \"cytat\" \xe2\x80\xa8 \xf0\x9f\x93\xa1 /");
    odd.settingsFile = QString::fromUtf8("/site\\x0a;x.okt");
    odd.fields.push_back({QStringLiteral("Nr_nad_okt"), QStringLiteral("repeated: last wins")});
    odd.fields.push_back({QStringLiteral("AAA first"), QString::fromUtf8("\x02\"\\ ó")});
    odd.fields.push_back({QString::fromUtf8("Zaż\x01ółć"), 7});
    entries.push_back(odd);
    Entry bare = entry(larsOkt(), "005", 10);
    bare.fields.clear();
    bare.blocks.clear();
    bare.outcome = QStringLiteral("port-not-open");
    entries.push_back(bare);
    Entry frequency = journal::beginEntry("kn330", QStringLiteral("COM1"), QString());
    frequency.started = kNoon;
    frequency.format = qs(journal::kFrequencyFormat);
    frequency.fields = journal::frequencyFields(2);
    journal::endEntry(frequency, RunResult{RunOutcome::WrongCode, RunStep::AccessCode, 0, 0},
                      kNoon);
    entries.push_back(frequency);
    Entry sameTime = entry(larsDec(), "321", 0); // started with the frequency run
    entries.push_back(sameTime);
    return entries;
}

class JournalOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (Entry e : fixture()) {
            e.id = journal::appendEntry(path(), e);
            written_.push_back(e);
        }
    }
    QString path() const { return journal::journalPath(dir_.path()); }

    // The entries as written, newest first, that `filter` accepts.
    std::vector<Entry> expected(const Filter& filter) const
    {
        std::vector<Entry> list;
        for (const Entry& e : written_)
            if (filter.accepts(e))
                list.push_back(e);
        std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
            return a.started != b.started ? a.started > b.started : a.id > b.id;
        });
        return list;
    }

    static QByteArray
    collected(const std::function<bool(const std::function<bool(const QByteArray&)>&)>& writer)
    {
        QByteArray out;
        EXPECT_TRUE(writer([&](const QByteArray& piece) {
            out += piece;
            return true;
        }));
        return out;
    }

    QTemporaryDir dir_;
    std::vector<Entry> written_;
};

std::vector<std::pair<const char*, Filter>> filters()
{
    Filter since;
    since.since = kNoon.addSecs(-45 * 60);
    Filter okt;
    okt.format = QStringLiteral("okt");
    Filter seventeen;
    seventeen.transmitter = QStringLiteral("17");
    Filter none;
    none.transmitter = QStringLiteral("999");
    Filter text;
    text.text = QStringLiteral("ŁÓDŹ");
    return {{"all", {}},       {"since", since}, {"format", okt}, {"transmitter", seventeen},
            {"nothing", none}, {"text", text}};
}

QByteArray wholeJson(const QString& path, const std::vector<Entry>& entries)
{
    QJsonArray list;
    for (const Entry& e : entries)
        list.append(journal::toJson(e));
    return QByteArray::fromStdString(
        renderJsonAnswer("journal", QJsonObject{{"journal", path}, {"entries", list}}));
}

TEST_F(JournalOutput, JsonIsWhatTheWholeDocumentWouldBe)
{
    for (const auto& [name, filter] : filters()) {
        SCOPED_TRACE(name);
        const QByteArray streamed =
            collected([&](const auto& write) { return writeJournalJson(path(), filter, write); });
        EXPECT_EQ(streamed.toStdString(), wholeJson(path(), expected(filter)).toStdString());
    }
}

TEST_F(JournalOutput, CsvIsWhatTheWholeTableWouldBe)
{
    for (const auto& [name, filter] : filters())
        for (const bool mark : {false, true}) {
            SCOPED_TRACE(std::string(name) + (mark ? " with the byte-order mark" : ""));
            const QByteArray streamed = collected(
                [&](const auto& write) { return journal::writeCsv(path(), filter, mark, write); });
            EXPECT_EQ(streamed.toStdString(),
                      journal::csvText(expected(filter), mark).toStdString());
        }
}

// The columns are known only once every row is read: a row laid out before
// a field of its format was first met (in an older row) still gets that
// field's empty cell, and the other formats' cells keep their places.
TEST_F(JournalOutput, AFieldFirstMetInAnOlderRowHasItsCellInNewerOnes)
{
    Entry newest = entry(larsOkt(), "400", -5);
    newest.fields.resize(3);
    Entry oldest = entry(larsOkt(), "401", 500);
    oldest.fields.push_back({QStringLiteral("Dodatkowe"), QStringLiteral("a;b")});
    for (Entry e : {newest, oldest}) {
        e.id = journal::appendEntry(path(), e);
        written_.push_back(e);
    }
    for (const auto& [name, filter] : filters()) {
        SCOPED_TRACE(name);
        const QByteArray streamed = collected(
            [&](const auto& write) { return journal::writeCsv(path(), filter, false, write); });
        EXPECT_EQ(streamed.toStdString(), journal::csvText(expected(filter), false).toStdString());
    }
}

// A row not as the store writes it (spaces, a hand's edit) still comes out
// as Qt would render its values.
TEST_F(JournalOutput, ARowEditedByHandIsRenderedAsItsValues)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "edit");
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "UPDATE runs SET fields = '[ [\"Nr_nad_okt\", \"0\\u0031\"], [\"B\", 1.5e1] ]', "
            "blocks = '[ {\"sent\": \"0C\", \"echo\": \"--\"} ]' WHERE id = 1")));
    }
    QSqlDatabase::removeDatabase("edit");
    Entry& edited = written_.front();
    edited.fields = {{QStringLiteral("Nr_nad_okt"), QStringLiteral("01")},
                     {QStringLiteral("B"), 15}};
    edited.blocks = {{QStringLiteral("0C"), QStringLiteral("--")}};
    const QByteArray streamed =
        collected([&](const auto& write) { return writeJournalJson(path(), {}, write); });
    EXPECT_EQ(streamed.toStdString(), wholeJson(path(), expected({})).toStdString());
}

// A write that fails stops the listing: nothing more is read or offered.
TEST_F(JournalOutput, AFailedWriteStopsTheListing)
{
    int offered = 0;
    EXPECT_FALSE(writeJournalJson(path(), {}, [&](const QByteArray&) { return ++offered < 2; }));
    EXPECT_EQ(offered, 2);
    offered = 0;
    EXPECT_FALSE(
        journal::writeCsv(path(), {}, false, [&](const QByteArray&) { return ++offered < 3; }));
    EXPECT_EQ(offered, 3);
}

} // namespace
} // namespace kn330::cli
