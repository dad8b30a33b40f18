// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// "Dziennik programowania…": the programming journal in a dialog. The list
// shows the runs newest first (time, format, transmitter number, result) and
// narrows to those whose transmitter number or settings file holds the text
// typed in the filter; the selected entry is shown whole below, its fields
// and bytes. "Eksportuj CSV…" writes the listed entries as a CSV file, and
// "Załaduj do panelu" hands the selected entry to the window, which puts its
// values into its format's panel as loading a settings file would.

#include "journal_entry.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class JournalDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the journal at `path` now; a journal that cannot be read leaves
    // the list empty and says why in the dialog.
    explicit JournalDialog(const QString& path, QWidget* parent = nullptr);

    // Asked for the CSV file's name; an empty answer cancels. By default a
    // save dialog.
    std::function<QString()> askExportPath;
    // "Załaduj do panelu" with the selected entry; the dialog closes after it.
    std::function<void(const kn330::journal::Entry&)> loadIntoPanel;

    // What the list shows, in its order.
    const std::vector<const kn330::journal::Entry*>& listed() const noexcept { return listed_; }
    // The selected entry, nullptr for none.
    const kn330::journal::Entry* selected() const;
    void select(int row);
    void setFilterText(const QString& text);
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

    std::vector<kn330::journal::Entry> entries_;
    std::vector<const kn330::journal::Entry*> listed_;
    QLineEdit* filter_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPlainTextEdit* details_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QLabel* note_ = nullptr;
};
