// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_store.h"

#include "file_kind.h"
#include "unique_fd.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <array>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>

namespace kn330::journal {

namespace {

constexpr const char* kDriver = "QSQLITE";

// Schema version N is reached by the statements of step N - 1, applied in
// order to a file of an older version. A step, once released, never changes.
const std::array<std::vector<const char*>, kSchemaVersion> kMigrations = {{
    {
        "CREATE TABLE runs ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " started TEXT NOT NULL," // ISO 8601, UTC, milliseconds: sorts as text
        " ended TEXT NOT NULL,"
        " program TEXT NOT NULL,"
        " version TEXT NOT NULL,"
        " port TEXT NOT NULL,"
        " device TEXT NOT NULL,"
        " format TEXT NOT NULL,"
        " transmitter TEXT NOT NULL,"
        " fields TEXT NOT NULL," // JSON: [[control name, value], ...] in panel order
        " blocks TEXT NOT NULL," // JSON: [{"sent": hex, "echo": hex}, ...]
        " settings_file TEXT NOT NULL,"
        " outcome TEXT NOT NULL,"
        " message TEXT NOT NULL)",
        "CREATE INDEX runs_by_start ON runs (started)",
    },
}};

QString timeText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

QDateTime timeOf(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    return time.toUTC();
}

// SQLite would open a pipe and wait for a writer for ever, or take a device
// for a database: only a regular file (or none yet) is a journal. Looked at
// without opening it, so nothing blocks.
void refuseWhatIsNoFile(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return; // none yet, or SQLite says why in its words
    const FileKind kind = fileKindOf(st);
    if (kind != FileKind::Regular)
        throw JournalError(path.toStdString() + ": not a regular file but " +
                           std::string(describe(kind)));
}

// One connection of Qt's SQL module, removed again when it goes.
class Connection {
public:
    Connection(const QString& path, bool readOnly)
        : name_(QStringLiteral("kn330-journal-%1").arg(++count_))
    {
        if (!QSqlDatabase::isDriverAvailable(QLatin1String(kDriver)))
            throw JournalError("Qt's SQLite driver is not installed (Debian: libqt6sql6-sqlite)");
        refuseWhatIsNoFile(path);
        QString failure;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), name_);
            db.setDatabaseName(path);
            QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
            if (readOnly)
                options += QStringLiteral(";QSQLITE_OPEN_READONLY");
            db.setConnectOptions(options);
            if (!db.open())
                failure = db.lastError().text();
        }
        if (!failure.isNull()) {
            QSqlDatabase::removeDatabase(name_);
            throw JournalError(path.toStdString() + ": " + failure.toStdString());
        }
    }
    ~Connection()
    {
        database().close();
        QSqlDatabase::removeDatabase(name_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }

    // Runs `statement`; throws JournalError naming `path` on failure.
    QSqlQuery exec(const QString& statement, const QVariantList& values = {}) const
    {
        QSqlQuery query(database());
        if (!query.prepare(statement))
            fail(query);
        // An empty text is bound as such: a null QString would be NULL.
        for (const QVariant& v : values)
            query.addBindValue(v.typeId() == QMetaType::QString && v.toString().isNull()
                                   ? QVariant(QStringLiteral(""))
                                   : v);
        if (!query.exec())
            fail(query);
        return query;
    }

    int userVersion() const
    {
        QSqlQuery query = exec(QStringLiteral("PRAGMA user_version"));
        return query.next() ? query.value(0).toInt() : 0;
    }

private:
    [[noreturn]] void fail(const QSqlQuery& query) const
    {
        throw JournalError(database().databaseName().toStdString() + ": " +
                           query.lastError().text().toStdString());
    }

    static inline std::atomic<int> count_{0};
    QString name_;
};

void requireKnownVersion(const Connection& db, int version)
{
    if (version > kSchemaVersion)
        throw JournalError(db.database().databaseName().toStdString() +
                           ": written by a newer kn330 (journal schema " + std::to_string(version) +
                           ", this program knows up to " + std::to_string(kSchemaVersion) + ")");
}

// Brings the schema up to date inside the writer's transaction, so two
// programs creating the journal at once do it once.
void migrate(const Connection& db)
{
    const int version = db.userVersion();
    requireKnownVersion(db, version);
    for (int step = version; step < kSchemaVersion; ++step)
        for (const char* statement : kMigrations[static_cast<std::size_t>(step)])
            db.exec(QLatin1String(statement));
    if (version != kSchemaVersion)
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
}

QString fieldsJson(const std::vector<Field>& fields)
{
    QJsonArray array;
    for (const Field& f : fields)
        array.append(QJsonArray{f.name, f.value});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::vector<Field> fieldsOfJson(const QString& text)
{
    std::vector<Field> fields;
    for (const QJsonValue pair : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonArray p = pair.toArray();
        fields.push_back({p.at(0).toString(), p.at(1)});
    }
    return fields;
}

QString blocksJson(const std::vector<Exchange>& blocks)
{
    QJsonArray array;
    for (const Exchange& b : blocks)
        array.append(QJsonObject{{"sent", b.sent}, {"echo", b.echo}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::vector<Exchange> blocksOfJson(const QString& text)
{
    std::vector<Exchange> blocks;
    for (const QJsonValue block : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonObject b = block.toObject();
        blocks.push_back({b.value("sent").toString(), b.value("echo").toString()});
    }
    return blocks;
}

// "017" and "17" are the same transmitter; a number is compared as typed
// otherwise.
bool sameNumber(const QString& a, const QString& b)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(a).hasMatch() || !digits.match(b).hasMatch())
        return a == b;
    const auto significant = [](const QString& n) {
        const qsizetype first = n.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
        return first < 0 ? QString() : n.mid(first);
    };
    return significant(a) == significant(b);
}

// An empty file is a database SQLite takes as new; made here, it gets the
// mode SQLite would otherwise take from the umask. SQLite gives its own
// rollback journal beside it the database's mode. A file that cannot be
// made is left to SQLite to report, in its words.
void createPrivately(const QString& path)
{
    const UniqueFd fd(
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
}

} // namespace

bool Filter::accepts(const Entry& entry) const
{
    if (since && entry.started < *since)
        return false;
    if (!format.isEmpty() && entry.format != format)
        return false;
    const QString number = entry.transmitter();
    if (!transmitter.isEmpty() && !sameNumber(number, transmitter))
        return false;
    return text.isEmpty() || number.contains(text, Qt::CaseInsensitive) ||
        entry.settingsFile.contains(text, Qt::CaseInsensitive);
}

qint64 appendEntry(const QString& path, const Entry& entry)
{
    createPrivately(path);
    const Connection db(path, false);
    // IMMEDIATE: the write lock is taken (or waited for) now, not half way.
    db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        migrate(db);
        const QSqlQuery insert = db.exec(
            QStringLiteral("INSERT INTO runs (started, ended, program, version, port, device, "
                           "format, transmitter, fields, blocks, settings_file, outcome, message) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {timeText(entry.started), timeText(entry.ended), entry.program, entry.version,
             entry.port, entry.device, entry.format, entry.transmitter(), fieldsJson(entry.fields),
             blocksJson(entry.blocks), entry.settingsFile, entry.outcome, entry.message});
        const qint64 id = insert.lastInsertId().toLongLong();
        db.exec(QStringLiteral("COMMIT"));
        return id;
    } catch (const JournalError&) {
        QSqlQuery(db.database()).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

std::vector<Entry> readEntries(const QString& path, const Filter& filter)
{
    if (!QFileInfo::exists(path))
        return {};
    const Connection db(path, true);
    const int version = db.userVersion();
    requireKnownVersion(db, version);
    if (version == 0)
        return {}; // created, but no entry was ever written
    QString statement = QStringLiteral(
        "SELECT id, started, ended, program, version, port, device, format, fields, blocks, "
        "settings_file, outcome, message FROM runs");
    QStringList conditions;
    QVariantList values;
    if (filter.since) {
        conditions << QStringLiteral("started >= ?");
        values << timeText(*filter.since);
    }
    if (!filter.format.isEmpty()) {
        conditions << QStringLiteral("format = ?");
        values << filter.format;
    }
    if (!conditions.isEmpty())
        statement += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    statement += QStringLiteral(" ORDER BY started DESC, id DESC");

    std::vector<Entry> entries;
    QSqlQuery query = db.exec(statement, values);
    while (query.next()) {
        Entry e;
        e.id = query.value(0).toLongLong();
        e.started = timeOf(query.value(1).toString());
        e.ended = timeOf(query.value(2).toString());
        e.program = query.value(3).toString();
        e.version = query.value(4).toString();
        e.port = query.value(5).toString();
        e.device = query.value(6).toString();
        e.format = query.value(7).toString();
        e.fields = fieldsOfJson(query.value(8).toString());
        e.blocks = blocksOfJson(query.value(9).toString());
        e.settingsFile = query.value(10).toString();
        e.outcome = query.value(11).toString();
        e.message = query.value(12).toString();
        if (filter.accepts(e))
            entries.push_back(std::move(e));
    }
    return entries;
}

} // namespace kn330::journal
