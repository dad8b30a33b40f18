// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// "Seria…" of a format panel: the first transmitter number (the panel's
// own by default), how many transmitters, and whether to program them
// quickly. "OK" takes only a series whose every number the field takes;
// otherwise the dialog says why and stays open.

#include "format.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class SeriesDialog : public QDialog {
    Q_OBJECT
public:
    SeriesDialog(const kn330::FormatDef& format, const QString& currentNumber, bool quick,
                 QWidget* parent);

    int first() const;
    int count() const;
    bool quick() const;

    QLineEdit* firstEdit() const { return first_; }
    QSpinBox* countBox() const { return count_; }
    QCheckBox* quickBox() const { return quick_; }
    QLabel* problemLabel() const { return problem_; }

    void accept() override;

private:
    const kn330::FormatDef& format_;
    QLineEdit* first_;
    QSpinBox* count_;
    QCheckBox* quick_;
    QLabel* problem_;
};
