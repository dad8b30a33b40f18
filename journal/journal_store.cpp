// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_store.h"

#include "file_kind.h"
#include "journal_errors.h"
#include "stored_json.h"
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

#include <algorithm>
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
    {
        // The runs of a series of transmitters programmed from one panel.
        "ALTER TABLE runs ADD COLUMN series TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE runs ADD COLUMN series_place INTEGER NOT NULL DEFAULT 0",
        "CREATE INDEX runs_by_series ON runs (series)",
    },
}};

QString timeText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

QDateTime timeOf(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    return time.toUTC();
}

// One connection of Qt's SQL module, removed again when it goes.
class Connection {
public:
    Connection(const QString& path, bool readOnly)
        : name_(QStringLiteral("kn330-journal-%1").arg(++count_))
    {
        if (!QSqlDatabase::isDriverAvailable(QLatin1String(kDriver)))
            throw JournalError(driverMissingText());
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
    // `forwardOnly`: rows are read once, in order, and none is kept.
    QSqlQuery exec(const QString& statement, const QVariantList& values = {},
                   bool forwardOnly = false) const
    {
        QSqlQuery query(database());
        query.setForwardOnly(forwardOnly);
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
        throw JournalError(newerSchemaText(db.database().databaseName(), version, kSchemaVersion));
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

// The fields of a text as the store writes it read without a document of
// them; any other text through Qt's reader.
std::vector<Field> storedFieldsOf(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    std::vector<StoredField> stored;
    if (!storedFields(std::string_view(utf8.constData(), std::size_t(utf8.size())), stored))
        return fieldsOfJson(text);
    std::vector<Field> fields;
    fields.reserve(stored.size());
    for (const StoredField& f : stored) {
        std::optional<QString> name = nameText(f.name);
        if (!name)
            return fieldsOfJson(text);
        fields.push_back({*std::move(name), scalarValue(f.value)});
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

// A number of digits only without its leading zeros ("017" and "17" are the
// same transmitter); nothing for a number that is compared as typed.
std::optional<QString> significantDigits(const QString& n)
{
    if (n.isEmpty() ||
        !std::all_of(n.begin(), n.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const qsizetype first = n.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    return first < 0 ? QString() : n.mid(first);
}

bool sameNumber(const QString& a, const QString& b)
{
    const std::optional<QString> x = significantDigits(a), y = significantDigits(b);
    return x && y ? *x == *y : a == b;
}

// A row's columns in the order of StoredRow.
QString rowColumns(int version)
{
    return QStringLiteral("SELECT id, started, ended, program, version, port, device, format, "
                          "transmitter, fields, blocks, settings_file, outcome, message, series, "
                          "series_place FROM ") +
        runsSource(version);
}

StoredRow rowOf(const QSqlQuery& query)
{
    StoredRow r;
    r.id = query.value(0).toLongLong();
    QString* const texts[] = {&r.started,    &r.ended,      &r.program,      &r.version,
                              &r.port,       &r.device,     &r.format,       &r.transmitter,
                              &r.fieldsJson, &r.blocksJson, &r.settingsFile, &r.outcome,
                              &r.message,    &r.series,     &r.seriesPlace};
    for (int i = 0; i < int(std::size(texts)); ++i)
        *texts[i] = query.value(i + 1).toString();
    return r;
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
        throw JournalError(notARegularFileText(path, kind));
}

QString runsSource(int version)
{
    if (version >= 2)
        return QStringLiteral("runs");
    return QStringLiteral("(SELECT *, '' AS series, 0 AS series_place FROM runs)");
}

FilterConditions sqlConditions(const Filter& filter)
{
    FilterConditions c;
    if (!filter.series.isEmpty()) {
        c.sql += QStringLiteral(" AND series = ?");
        c.values << filter.series;
    }
    if (filter.since) {
        c.sql += QStringLiteral(" AND started >= ?");
        c.values << timeText(*filter.since);
    }
    if (!filter.format.isEmpty()) {
        c.sql += QStringLiteral(" AND format = ?");
        c.values << filter.format;
    }
    if (!filter.transmitter.isEmpty()) {
        if (const std::optional<QString> n = significantDigits(filter.transmitter)) {
            // "017" and "17" are the same transmitter.
            c.sql += QStringLiteral(" AND transmitter <> '' AND transmitter NOT GLOB "
                                    "'*[^0-9]*' AND ltrim(transmitter, '0') = ?");
            c.values << *n;
        } else {
            c.sql += QStringLiteral(" AND transmitter = ?");
            c.values << filter.transmitter;
        }
    }
    return c;
}

bool Filter::accepts(const Entry& entry) const
{
    if (since && entry.started < *since)
        return false;
    if (!format.isEmpty() && entry.format != format)
        return false;
    if (!series.isEmpty() && entry.series != series)
        return false;
    const QString number = entry.transmitter();
    if (!transmitter.isEmpty() && !sameNumber(number, transmitter))
        return false;
    return acceptsText(number, entry.settingsFile);
}

bool Filter::acceptsText(const QString& number, const QString& settingsFile) const
{
    return text.isEmpty() || number.contains(text, Qt::CaseInsensitive) ||
        settingsFile.contains(text, Qt::CaseInsensitive);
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
                           "format, transmitter, fields, blocks, settings_file, outcome, message, "
                           "series, series_place) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {timeText(entry.started), timeText(entry.ended), entry.program, entry.version,
             entry.port, entry.device, entry.format, entry.transmitter(), fieldsJson(entry.fields),
             blocksJson(entry.blocks), entry.settingsFile, entry.outcome, entry.message,
             entry.series, entry.seriesPlace});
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
    std::vector<Entry> entries;
    RowReader reader(path, filter);
    while (!reader.atEnd())
        for (const StoredRow& row : reader.next())
            entries.push_back(entryOf(row));
    return entries;
}

Entry entryOf(const StoredRow& row)
{
    Entry e;
    e.id = row.id;
    e.started = timeOf(row.started);
    e.ended = timeOf(row.ended);
    e.program = row.program;
    e.version = row.version;
    e.port = row.port;
    e.device = row.device;
    e.format = row.format;
    e.fields = storedFieldsOf(row.fieldsJson);
    e.blocks = blocksOfJson(row.blocksJson);
    e.settingsFile = row.settingsFile;
    e.outcome = row.outcome;
    e.message = row.message;
    e.series = row.series;
    e.seriesPlace = row.seriesPlace.toInt();
    return e;
}

struct RowReader::Open {
    Connection db;
    QString select;     // the columns, from the file's schema
    QString conditions; // " AND ..." each
    QVariantList values;
};

RowReader::RowReader(const QString& path, Filter filter) : filter_(std::move(filter))
{
    if (!QFileInfo::exists(path)) {
        atEnd_ = true;
        return;
    }
    open_.reset(new Open{Connection(path, true), {}, {}, {}});
    const int version = open_->db.userVersion();
    requireKnownVersion(open_->db, version);
    if (version == 0) {
        atEnd_ = true; // created, but no entry was ever written
        return;
    }
    open_->select = rowColumns(version);
    const FilterConditions c = sqlConditions(filter_);
    open_->conditions = c.sql;
    for (const QString& v : c.values)
        open_->values << v;
}

RowReader::~RowReader() = default;

std::vector<StoredRow> RowReader::next(int count)
{
    std::vector<StoredRow> rows;
    while (rows.empty() && !atEnd_) {
        QString statement = open_->select + QStringLiteral(" WHERE 1");
        statement += open_->conditions;
        QVariantList values = open_->values;
        if (after_) {
            // Where the last page ended; `started <= ?` lets the index find it.
            statement += QStringLiteral(" AND started <= ? AND (started < ? OR id < ?)");
            values << after_->first << after_->first << after_->second;
        }
        statement += QStringLiteral(" ORDER BY started DESC, id DESC LIMIT ?");
        values << count;
        QSqlQuery query = open_->db.exec(statement, values, true);
        int read = 0;
        while (query.next()) {
            ++read;
            StoredRow r = rowOf(query);
            after_ = std::pair(r.started, r.id);
            if (filter_.acceptsText(r.transmitter, r.settingsFile))
                rows.push_back(std::move(r));
        }
        atEnd_ = read < count;
    }
    return rows;
}

QStringList seriesIds(const QString& path)
{
    QStringList ids;
    if (!QFileInfo::exists(path))
        return ids;
    const Connection db(path, true);
    const int version = db.userVersion();
    requireKnownVersion(db, version);
    if (version < 2)
        return ids; // written before series were journalled
    QSqlQuery query = db.exec(QStringLiteral("SELECT series FROM runs WHERE series <> '' "
                                             "GROUP BY series ORDER BY MIN(started) DESC"),
                              {}, true);
    while (query.next())
        ids << query.value(0).toString();
    return ids;
}

std::optional<Entry> readEntry(const QString& path, qint64 id)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const Connection db(path, true);
    const int version = db.userVersion();
    requireKnownVersion(db, version);
    if (version == 0)
        return std::nullopt;
    QSqlQuery query =
        db.exec(rowColumns(version) + QStringLiteral(" WHERE id = ?"), {id}, true);
    if (!query.next())
        return std::nullopt;
    return entryOf(rowOf(query));
}

} // namespace kn330::journal
