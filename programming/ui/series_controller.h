// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A series in the window: "Seria…" of a format panel asks for the first
// number and the count (SeriesDialog), names the numbers of it already
// programmed for the same site (the journal), then programs one unit after
// the other on the window's RunController, the panel's number field
// following the series. Between units a small window says what to do
// ("Podłącz nadajnik 006 i naciśnij Programuj") and the status bar where the
// series stands; the next run starts only when the installer presses
// "Programuj". After a failed unit it offers "Powtórz", "Pomiń" and
// "Zakończ". The code is asked for once and wiped when the series ends in
// any way.

#include "series.h"

#include <QDialog>
#include <QString>

class FormatPanel;
class QLabel;
class QPushButton;
class RunController;
class TForm1;

// The window between units: what to do next, and the buttons for it.
class SeriesStepDialog : public QDialog {
    Q_OBJECT
public:
    enum Choice { Stop = 0, Program, Retry, Skip };

    explicit SeriesStepDialog(QWidget* parent);
    // Shows `text` with "Programuj" and "Zakończ", or after a failure with
    // "Powtórz", "Pomiń" and "Zakończ"; returns the one pressed (Stop when
    // the window is closed).
    Choice ask(const QString& text, bool afterFailure);
    // The same text and buttons, without waiting for a choice.
    void present(const QString& text, bool afterFailure);

    QLabel* textLabel() const { return text_; }
    QPushButton* button(Choice choice) const;

private:
    QLabel* text_;
    QPushButton* program_;
    QPushButton* retry_;
    QPushButton* skip_;
    QPushButton* stop_;
};

class SeriesController {
public:
    SeriesController(TForm1& window, RunController& runs) : window_(window), runs_(runs) {}

    // "Seria…" of `panel`; `settingsFile` as for "Programuj".
    void start(FormatPanel& panel, const QString& settingsFile);

private:
    // Whether the installer goes on in spite of numbers programmed before.
    bool acceptDuplicates(const kn330::PanelState& state, int first, int count);
    void run(FormatPanel& panel, const QString& settingsFile, kn330::Series& series);
    QString stateText(const kn330::Series& series) const;

    TForm1& window_;
    RunController& runs_;
};
