// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// "Dziennik programowania…": the programming journal in a dialog. The list
// shows the runs newest first (time, format, transmitter number, result) and
// narrows to those whose transmitter number or settings file holds the text
// typed in the filter; the selected entry is shown whole below, its fields
// and bytes. The list reads the journal a page at a time as it is scrolled
// down, so a journal of years opens at once; only the selected entry is read
// whole. A series (Seria…, kn330ctl series) can be chosen to list only its
// runs; its export is the site's handover list. "Eksportuj CSV…" writes the listed entries as a CSV file, and
// "Załaduj do panelu" hands the selected entry to the window, which puts its
// values into its format's panel as loading a settings file would.

#include "journal_entry.h"

#include <QDialog>

#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;
class JournalListModel;

class JournalDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the first page of the journal at `path` now; a journal that
    // cannot be read leaves the list empty and says why in the dialog.
    explicit JournalDialog(const QString& path, QWidget* parent = nullptr);
    ~JournalDialog() override;

    // What a line of the list shows of an entry.
    struct Row {
        qint64 id = 0;
        QDateTime started;
        QString format;
        QString transmitter;
        QString outcome;
    };

    // Asked for the CSV file's name; an empty answer cancels. By default a
    // save dialog.
    std::function<QString()> askExportPath;
    // "Załaduj do panelu" with the selected entry; the dialog closes when it
    // returns true (false: the installer chose to stay).
    std::function<bool(const kn330::journal::Entry&)> loadIntoPanel;

    // What the list has read so far, in its order.
    const std::vector<Row>& listed() const noexcept;
    // Whether the list has more to read when scrolled down.
    bool hasMore() const;
    // The selected entry, nullptr for none.
    const kn330::journal::Entry* selected() const;
    void select(int row);
    void setFilterText(const QString& text);
    // Narrows the list (and the export) to the runs of one series; "" for all.
    void setSeriesFilter(const QString& id);
    QComboBox* seriesBox() const { return series_; }
    // The text of the details pane and of the line below the buttons.
    QString detailsText() const;
    QString noteText() const;

    void exportCsv();
    void loadSelected();

    // One entry in words, as the details pane shows it.
    static QString describe(const kn330::journal::Entry& entry);
    // The list's short result for an outcome name.
    static QString resultText(const QString& outcome);

private:
    void refill();
    void showSelected();
    void showFailure(const QString& what);

    QString path_;
    JournalListModel* model_ = nullptr;
    std::optional<kn330::journal::Entry> selected_;
    QLineEdit* filter_ = nullptr;
    QComboBox* series_ = nullptr; // "wszystkie", then each series' id
    QTreeView* list_ = nullptr;
    QPlainTextEdit* details_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QLabel* note_ = nullptr;
};
