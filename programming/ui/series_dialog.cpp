// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "series_dialog.h"

#include "mnemonics.h"
#include "series.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

SeriesDialog::SeriesDialog(const kn330::FormatDef& format, const QString& currentNumber, bool quick,
                           QWidget* parent)
    : QDialog(parent), format_(format)
{
    setObjectName(QStringLiteral("SeriesDialog"));
    setWindowTitle(tr("Seria nadajników"));
    const kn330::SeriesNumbering& numbering = kn330::seriesNumbering(format);

    // Prefilled with the panel's current number, trimmed of the padding a masked field may carry.
    first_ = new QLineEdit(currentNumber.trimmed(), this);
    first_->setObjectName(QStringLiteral("SeriesFirst"));
    // The field's own digits: octal ones for the octal formats.
    const QString digit = numbering.base == 8 ? QStringLiteral("[0-7]") : QStringLiteral("[0-9]");
    // Accepts one up to `width` digits of the field's base; for base 8 and width 3 the pattern is
    // "[0-7]{1,3}".
    first_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("%1{1,%2}").arg(digit).arg(numbering.width)), first_));
    count_ = new QSpinBox(this);
    count_->setObjectName(QStringLiteral("SeriesCount"));
    // Numbers run from 0 to last, so at most last + 1 transmitters fit; a first number above 0 can
    // still overrun, which accept() catches.
    count_->setRange(1, numbering.last + 1);
    count_->setValue(1);
    quick_ = new QCheckBox(tr("Szybkie programowanie"), this);
    quick_->setObjectName(QStringLiteral("SeriesQuick"));
    quick_->setChecked(quick);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("SeriesProblem"));
    problem_->setWordWrap(true);

    auto* form = new QFormLayout;
    // The label shows the field's range, from number 0 to `last`, in its own base and width.
    form->addRow(tr("Pierwszy numer (%1-%2):")
                     .arg(QString::fromStdString(numbering.text(0)),
                          QString::fromStdString(numbering.text(numbering.last))),
                 first_);
    form->addRow(tr("Liczba nadajników:"), count_);
    form->addRow(quick_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(kn330::withMnemonic("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(kn330::withMnemonic("Anuluj"));
    // Routed to the overridden accept(), which checks the series before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &SeriesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SeriesDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
}

int SeriesDialog::first() const
{
    // An empty or unparsable entry gives -1, which seriesProblem then refuses.
    return kn330::seriesNumbering(format_).parse(first_->text().toStdString()).value_or(-1);
}

int SeriesDialog::count() const { return count_->value(); }

bool SeriesDialog::quick() const { return quick_->isChecked(); }

// The dialog closes only when seriesProblem finds nothing; otherwise it writes the reason into the
// problem label and stays open.
void SeriesDialog::accept()
{
    const kn330::SeriesNumbering& numbering = kn330::seriesNumbering(format_);
    const auto problem = kn330::seriesProblem(format_, first(), count());
    if (!problem) {
        QDialog::accept();
        return;
    }
    const QString range = QString::fromStdString(numbering.text(0)) + QLatin1Char('-') +
        QString::fromStdString(numbering.text(numbering.last));
    using Kind = kn330::SeriesProblem::Kind;
    switch (problem->kind) {
    // A count below one shares the first-number message.
    case Kind::CountBelowOne:
    case Kind::FirstOutOfRange:
        problem_->setText(tr("Pierwszy numer spoza zakresu %1.").arg(range));
        break;
    case Kind::LastOutOfRange:
        problem_->setText(tr("Ostatni numer serii wypadłby poza zakres %1.").arg(range));
        break;
    case Kind::RefusedByCheck:
        // A refusal from the format's own check carries its UTF-8 text, shown as it comes.
        problem_->setText(QString::fromUtf8(problem->message.data(),
                                            static_cast<qsizetype>(problem->message.size())));
        break;
    }
    // Focus goes back to the first number, the field most problems call for changing.
    first_->setFocus();
}
