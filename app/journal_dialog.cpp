// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_dialog.h"

#include "escaped_text.h"
#include "file_error.h"
#include "journal_csv.h"
#include "journal_store.h"
#include "local_path.h"
#include "messages.h"
#include "mnemonics.h"
#include "panel_accessibility.h"
#include "qt_text.h"
#include "run_outcome.h"
#include "texts.h"
#include "ui_translations.h"

#include "frequency.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

#include <array>
#include <memory>

using kn330::qs;
namespace journal = kn330::journal;

namespace {

// The list's column headings, translated where they are shown.
const std::array<const char*, 4> kHeadings = {QT_TRANSLATE_NOOP("JournalDialog", "Czas"),
                                              QT_TRANSLATE_NOOP("JournalDialog", "Format"),
                                              QT_TRANSLATE_NOOP("JournalDialog", "Numer nadajnika"),
                                              QT_TRANSLATE_NOOP("JournalDialog", "Wynik")};

// Uses the same "JournalDialog" context that the QT_TRANSLATE_NOOP marks give, so the headings and
// result words are looked up where they were marked.
QString text(const char* source) { return QCoreApplication::translate("JournalDialog", source); }

// The list's word for each ending of a run.
struct ResultWord {
    // Matched by outcomeName(outcome) against the stored outcome text in resultText.
    kn330::RunOutcome outcome;
    const char* text;
};
constexpr ResultWord kResultWords[] = {
    {kn330::RunOutcome::Programmed, QT_TRANSLATE_NOOP("JournalDialog", "zaprogramowany")},
    {kn330::RunOutcome::PortNotOpen, QT_TRANSLATE_NOOP("JournalDialog", "port niedostępny")},
    {kn330::RunOutcome::NoCommunication, QT_TRANSLATE_NOOP("JournalDialog", "brak komunikacji")},
    {kn330::RunOutcome::FaultyAnswer, QT_TRANSLATE_NOOP("JournalDialog", "błąd odpowiedzi")},
    {kn330::RunOutcome::UnsupportedSeries, QT_TRANSLATE_NOOP("JournalDialog", "nieobsługiwany nadajnik")},
    {kn330::RunOutcome::Cancelled, QT_TRANSLATE_NOOP("JournalDialog", "anulowany")},
    {kn330::RunOutcome::WrongCode, QT_TRANSLATE_NOOP("JournalDialog", "nieprawidłowy kod")},
    {kn330::RunOutcome::EchoMismatch, QT_TRANSLATE_NOOP("JournalDialog", "błąd programowania")},
    {kn330::RunOutcome::UnreadableField, QT_TRANSLATE_NOOP("JournalDialog", "błędne pole")},
    {kn330::RunOutcome::ConnectionLost, QT_TRANSLATE_NOOP("JournalDialog", "przerwane połączenie")},
    {kn330::RunOutcome::Interrupted, QT_TRANSLATE_NOOP("JournalDialog", "przerwany")},
};
// This check counts the entries only; it does not check which outcomes they name. An outcome added
// to kRunOutcomes without a word here stops the build, but a word given twice to one outcome would
// still pass.
static_assert(std::size(kResultWords) == kn330::kRunOutcomes.size());

// The field as its panel labels it ("Numer nadajnika (000-777)", "Wejście 1
// NC / NO", "Częstotliwość C"); the control's name for a field the window
// does not know.
QString fieldLabel(const QString& format, const QString& name)
{
    // For a frequency entry, a field name is matched against the button names, and the caption
    // with the same index is shown with its colon removed. For example, a name equal to
    // kFrequencyButtonNames[2] gets kFrequencyCaptions[2].
    if (format == qs(journal::kFrequencyFormat)) {
        for (std::size_t i = 0; i < kn330::kFrequencyButtonNames.size(); ++i)
            if (qs(kn330::kFrequencyButtonNames[i]) == name)
                return kn330::translated(kn330::texts::kFrequencyCaptions[i])
                    .remove(QLatin1Char(':'));
        return name;
    }
    // The format is found by its suffix. A name that its table does not hold comes back unchanged.
    for (const kn330::FormatDef* f : kn330::allFormats()) {
        if (qs(f->suffix) != format)
            continue;
        const int i = f->indexOf(name.toStdString());
        if (i < 0)
            return name;
        const auto field = static_cast<std::size_t>(i);
        QString label = kn330::a11y::fieldName(*f, field);
        // The screen reader's name for the field is tried first because it carries the range or
        // choice; a field without one falls back to its translated table label.
        if (label.isEmpty())
            label = kn330::translated(f->fields[field].label);
        // The labels' own colons would stand beside the one before the value.
        return label.remove(QLatin1Char(':')).simplified();
    }
    // Reached when the format matches neither the frequency format nor any table.
    return name;
}

QString formatText(const QString& format)
{
    for (const kn330::FormatDef* f : kn330::allFormats())
        if (qs(f->suffix) == format)
            return kn330::translated(f->caption);
    // Checked after the tables, so a table whose suffix equalled the frequency format's name would
    // win.
    if (format == qs(journal::kFrequencyFormat))
        return text(QT_TRANSLATE_NOOP("JournalDialog", "Częstotliwość"));
    return format;
}

// A journal row holds what a run was given and what came back: file names,
// device paths, a transmitter's bytes, another program's messages. Shown
// escaped, as kn330ctl shows them, so that no control character reaches the
// screen or a screen reader.
QString shown(const QString& text)
{
    // The text goes through UTF-8 both ways, since escapeForTerminal works on std::string.
    return QString::fromStdString(kn330::escapeForTerminal(text.toStdString()));
}

QString valueText(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? text(QT_TRANSLATE_NOOP("JournalDialog", "tak"))
                              : text(QT_TRANSLATE_NOOP("JournalDialog", "nie"));
    // Numbers are shown through toInt, as whole numbers.
    if (value.isDouble())
        return QString::number(value.toInt());
    // Strings are shown between quotes. Any other JSON kind goes through toString, which gives an
    // empty string for a non-string, so it shows as "".
    return QLatin1Char('"') + value.toString() + QLatin1Char('"');
}

} // namespace

// The list over the journal: rows are read a page at a time when the view
// scrolls near the end (canFetchMore, fetchMore), the text filter applied as
// they are read.
class JournalListModel : public QAbstractTableModel {
public:
    // Rows read per fetchMore, so a long journal is not read whole when the dialog opens.
    static constexpr int kPage = 256;

    JournalListModel(QString path, QObject* parent)
        : QAbstractTableModel(parent), path_(std::move(path))
    {
    }

    // Said when the journal cannot be read.
    std::function<void(const QString&)> failed;

    const std::vector<JournalDialog::Row>& rows() const noexcept { return rows_; }

    // Starts over with `filter` and reads the first page.
    void restart(const journal::Filter& filter)
    {
        // The reader is dropped before the new one is made. If opening fails, none remains,
        // canFetchMore turns false and the list stays empty.
        beginResetModel();
        rows_.clear();
        reader_.reset();
        try {
            // RowReader may throw JournalError here. fail passes its text to failed, which the
            // dialog shows in its note.
            reader_ = std::make_unique<journal::RowReader>(path_, filter);
        } catch (const journal::JournalError& e) {
            fail(e);
        }
        endResetModel();
        // Reads the first page at once. It returns at once when the reader could not be made.
        fetchMore({});
    }

    // The list is flat: only the invisible root has rows.
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(kHeadings.size());
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        // Stays false after a read error, because fetchMore then drops the reader.
        return !parent.isValid() && reader_ && !reader_->atEnd();
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (!canFetchMore(parent))
            return;
        std::vector<journal::StoredRow> page;
        try {
            // Gets at most kPage rows. On an error the reader is dropped, so the view stops asking
            // for more while the rows already read stay listed.
            page = reader_->next(kPage);
        } catch (const journal::JournalError& e) {
            reader_.reset();
            fail(e);
            return;
        }
        // An empty page would give beginInsertRows a last row before its first, so it inserts
        // nothing.
        if (page.empty())
            return;
        // For example, with 256 rows held and a page of 100, rows 256 to 355 are inserted.
        const int first = static_cast<int>(rows_.size());
        beginInsertRows({}, first, first + static_cast<int>(page.size()) - 1);
        for (const journal::StoredRow& r : page)
            rows_.push_back({r.id, QDateTime::fromString(r.started, Qt::ISODateWithMs), r.format,
                             r.transmitter, r.outcome});
        endInsertRows();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // at() throws for a row the model does not hold.
        const JournalDialog::Row& r = rows_.at(static_cast<std::size_t>(index.row()));
        switch (index.column()) {
        // The columns follow kHeadings: time, format, transmitter number, result. The three taken
        // from the file are escaped, and the time is formatted by localTimeText.
        case 0: return journal::localTimeText(r.started);
        case 1: return shown(formatText(r.format));
        case 2: return shown(r.transmitter);
        case 3: return shown(JournalDialog::resultText(r.outcome));
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the horizontal display heading within kHeadings has text.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= static_cast<int>(kHeadings.size()))
            return {};
        return text(kHeadings[static_cast<std::size_t>(section)]);
    }

private:
    void fail(const journal::JournalError& e)
    {
        // With no failed handler set, a read error only ends the listing.
        if (failed)
            failed(QString::fromUtf8(e.what()));
    }

    QString path_;
    std::unique_ptr<journal::RowReader> reader_;
    std::vector<JournalDialog::Row> rows_;
};

JournalDialog::JournalDialog(const QString& path, QWidget* parent) : QDialog(parent), path_(path)
{
    setObjectName("JournalDialog");
    setWindowTitle(tr("Dziennik programowania"));
    // The default asks for a save path in the documents folder, offering a default file name.
    // exportCsv calls whatever this member holds at the time, and does nothing when it is empty or
    // returns an empty path.
    askExportPath = [this] {
        return QFileDialog::getSaveFileName(
            this, tr("Eksportuj dziennik do pliku CSV"),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') +
                tr("dziennik-kn330.csv"),
            tr("Pliki CSV (*.csv)"));
    };

    filter_ = new QLineEdit(this);
    filter_->setObjectName("JournalFilter");
    filter_->setPlaceholderText(tr("numer nadajnika lub nazwa pliku"));
    filter_->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(kn330::withMnemonic(tr("Szukaj:")), this);
    // The buddy makes the label's mnemonic move the focus to the filter.
    filterLabel->setBuddy(filter_);

    model_ = new JournalListModel(path, this);
    list_ = new QTreeView(this);
    list_->setObjectName("JournalList");
    // No branch indentation, since the rows have no children.
    list_->setRootIsDecorated(false);
    // Each line as high as the first: a long list is laid out without
    // measuring every line.
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setModel(model_);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    details_ = new QPlainTextEdit(this);
    details_->setObjectName("JournalDetails");
    details_->setReadOnly(true);
    // Without wrapping, each block's hex and echo stay on one line and can be compared column by
    // column.
    details_->setLineWrapMode(QPlainTextEdit::NoWrap);

    exportButton_ = new QPushButton(kn330::withMnemonic(tr("Eksportuj CSV…")), this);
    exportButton_->setObjectName("JournalExport");
    loadButton_ = new QPushButton(kn330::withMnemonic(tr("Załaduj do panelu")), this);
    loadButton_->setObjectName("JournalLoad");
    auto* close = new QPushButton(kn330::withMnemonic(tr("Zamknij")), this);
    note_ = new QLabel(this);
    note_->setObjectName("JournalNote");
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText); // it quotes file names
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    series_ = new QComboBox(this);
    series_->setObjectName("JournalSeries");
    // The first item carries an empty string as its data; refill puts it in the filter's series,
    // and setSeriesFilter falls back to it.
    series_->addItem(tr("wszystkie"), QString());
    // If the series cannot be read, the box keeps only its first item, and the list's own read
    // reports the error.
    try {
        for (const QString& id : journal::seriesIds(path_))
            series_->addItem(id, id);
    } catch (const journal::JournalError&) {
        // The list says why the journal cannot be read.
    }
    auto* seriesLabel = new QLabel(tr("Seria:"), this);
    seriesLabel->setBuddy(series_);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(filter_, 1);
    filterRow->addWidget(seriesLabel);
    filterRow->addWidget(series_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportButton_);
    buttons->addWidget(loadButton_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    // The list and details share the spare height 3 to 2, so the list gets three fifths of it.
    layout->addWidget(list_, 3);
    layout->addWidget(details_, 2);
    layout->addLayout(buttons);
    layout->addWidget(note_);
    // Its drawn size where the screen has room; on a small screen or at a
    // large scale no more than nine tenths of the free area, so that it opens
    // whole, buttons included, and can still be made larger.
    QSize size(720, 560);
    // The parent's screen is used when there is a parent, so the dialog is sized for the screen it
    // opens on.
    if (const QScreen* screen = parent != nullptr ? parent->screen() : this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    // For example, a free area of 1280×600 bounds 720×560 to 720×540. minimumSizeHint then raises
    // either side the layout needs, even past that bound.
    resize(size.expandedTo(minimumSizeHint()));

    // Each keystroke in the filter, and each series choice, starts the listing again from its
    // first page.
    connect(filter_, &QLineEdit::textChanged, this, [this] { refill(); });
    connect(series_, &QComboBox::currentIndexChanged, this, [this] { refill(); });
    // The details follow the current row, whether it was moved by keys, a click or select().
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showSelected(); });
    // Enter on an entry, or a double click, loads it into its panel: the
    // dialog's default button is "Załaduj do panelu", and no other button
    // takes Enter when it has the focus.
    loadButton_->setDefault(true);
    exportButton_->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(list_, &QTreeView::doubleClicked, this, [this] { loadSelected(); });
    connect(exportButton_, &QPushButton::clicked, this, [this] { exportCsv(); });
    connect(loadButton_, &QPushButton::clicked, this, [this] { loadSelected(); });
    // Closing gives reject; only a successful load gives accept.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Set before the first refill, so an error from the first read already reaches the note.
    model_->failed = [this](const QString& what) { showFailure(what); };
    refill();
}

JournalDialog::~JournalDialog() = default;

void JournalDialog::showFailure(const QString& what)
{
    // The error text can quote file names and other data, so it is escaped like the list.
    note_->setText(tr("Nie można odczytać dziennika: %1").arg(shown(what)));
}

const std::vector<JournalDialog::Row>& JournalDialog::listed() const noexcept
{
    return model_->rows();
}

// True while rows past those listed remain to be read.
bool JournalDialog::hasMore() const { return model_->canFetchMore({}); }

// The pointer is good only until the next showSelected, which resets selected_.
const journal::Entry* JournalDialog::selected() const { return selected_ ? &*selected_ : nullptr; }

// When this changes the current row, currentRowChanged runs showSelected.
void JournalDialog::select(int row) { list_->setCurrentIndex(model_->index(row, 0)); }

void JournalDialog::setFilterText(const QString& text) { filter_->setText(text); }

QString JournalDialog::detailsText() const { return details_->toPlainText(); }

QString JournalDialog::noteText() const { return note_->text(); }

QString JournalDialog::resultText(const QString& outcome)
{
    for (const ResultWord& w : kResultWords)
        if (qs(kn330::outcomeName(w.outcome)) == outcome)
            return QCoreApplication::translate("JournalDialog", w.text);
    // An outcome that no entry of kResultWords names is shown as it was stored.
    return outcome;
}

QString JournalDialog::describe(const journal::Entry& e)
{
    QStringList lines;
    lines << tr("Początek: %1").arg(journal::localTimeText(e.started))
          << tr("Koniec: %1").arg(journal::localTimeText(e.ended))
          << tr("Program: %1 %2").arg(e.program, e.version)
          << tr("Port: %1 (%2)").arg(e.port, e.device) << tr("Format: %1").arg(formatText(e.format))
          << tr("Plik ustawień: %1").arg(e.settingsFile.isEmpty() ? tr("brak") : e.settingsFile)
          << tr("Wynik: %1").arg(resultText(e.outcome));
    // Only entries programmed as part of a series have this line; seriesPlace is the transmitter's
    // place in it.
    if (!e.series.isEmpty())
        lines << QCoreApplication::translate("JournalDialog", "Seria: %1, nadajnik %2. w serii")
                     .arg(e.series)
                     .arg(e.seriesPlace);
    // A message of several lines is joined with " / ", so it stays one line among the others.
    if (!e.message.isEmpty())
        // Kept as the run wrote it, shown in the window's language.
        lines << tr("Komunikat: %1")
                     .arg(
                         QString::fromStdString(kn330::texts::translatedJournalMessage(
                                                    e.message.toStdString(), kn330::translatedUtf8))
                             .split(QLatin1Char('\n'))
                             .join(QStringLiteral(" / ")));
    lines << QString() << tr("Pola:");
    for (const journal::Field& f : e.fields)
        lines << QStringLiteral("  %1: %2").arg(fieldLabel(e.format, f.name), valueText(f.value));
    lines << QString() << tr("Bloki (szesnastkowo):");
    // Blocks are numbered from 1, each giving two lines: the bytes sent and the echo. The first
    // block is "1.".
    for (std::size_t i = 0; i < e.blocks.size(); ++i)
        lines << tr("  %1. wysłany: %2").arg(i + 1).arg(e.blocks[i].sent)
              << tr("     echo:    %1").arg(e.blocks[i].echo);
    if (e.blocks.empty())
        lines << tr("  żaden blok nie został wysłany");
    // Each line is escaped on its own, so the newlines that join them stay line breaks while any
    // control character inside a line is escaped.
    for (QString& line : lines)
        line = shown(line);
    return lines.join(QLatin1Char('\n'));
}

void JournalDialog::setSeriesFilter(const QString& id)
{
    // An id the box does not hold falls back to "all". A change of index runs refill through
    // currentIndexChanged.
    const int at = series_->findData(id);
    series_->setCurrentIndex(at < 0 ? 0 : at);
}

void JournalDialog::refill()
{
    journal::Filter filter;
    filter.text = filter_->text().trimmed();
    filter.series = series_->currentData().toString();
    // Resets the list, so any earlier current row is gone.
    model_->restart(filter);
    // Selecting the first row runs showSelected through the row change.
    if (!listed().empty())
        select(0);
    // Also covers an empty list, where no row change is signalled: the details are cleared and
    // both buttons disabled.
    showSelected();
}

void JournalDialog::showSelected()
{
    // Cleared first, so a failed read leaves no entry and "Załaduj do panelu" disabled.
    selected_.reset();
    const int row = list_->currentIndex().row();
    // Row is -1 when nothing is current.
    if (row >= 0 && row < static_cast<int>(listed().size())) {
        try {
            // The list rows hold only the summary columns. The full entry, with its fields and
            // blocks, is read from the journal by the row's id.
            selected_ = journal::readEntry(path_, listed()[static_cast<std::size_t>(row)].id);
        } catch (const journal::JournalError& e) {
            showFailure(QString::fromUtf8(e.what()));
        }
    }
    details_->setPlainText(selected_ ? describe(*selected_) : QString());
    loadButton_->setEnabled(selected_.has_value());
    // Export follows whether any row is listed, not whether one is selected.
    exportButton_->setEnabled(!listed().empty());
}

void JournalDialog::exportCsv()
{
    const QString path = askExportPath ? askExportPath() : QString();
    if (path.isEmpty())
        return;
    // Every entry the list would show, read or not yet.
    journal::Filter filter;
    filter.text = filter_->text().trimmed();
    filter.series = series_->currentData().toString();
    try {
        // The journal's errors and the file's errors give the same note, each with its own text
        // escaped.
        journal::exportCsv(kn330::localPath(path), path_, filter);
        note_->setText(tr("Zapisano: %1").arg(shown(path)));
    } catch (const journal::JournalError& e) {
        note_->setText(tr("Nie zapisano pliku CSV: %1").arg(shown(QString::fromUtf8(e.what()))));
    } catch (const kn330::FileError& e) {
        note_->setText(tr("Nie zapisano pliku CSV: %1").arg(shown(QString::fromUtf8(e.what()))));
    }
}

void JournalDialog::loadSelected()
{
    const journal::Entry* entry = selected();
    if (entry == nullptr || !loadIntoPanel)
        return;
    // A copy, so the entry passed does not depend on selected_, which showSelected resets whenever
    // the current row changes.
    const journal::Entry chosen = *entry;
    // The dialog closes only after a load. When the installer cancels at the unsaved-edits
    // question, it stays open on the same entry.
    if (loadIntoPanel(chosen))
        accept();
}
