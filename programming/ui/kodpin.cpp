// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "kodpin.h"

#include "fit_to_text.h"
#include "mask_edit.h"
#include "messages.h"
#include "mnemonics.h"
#include "run_interfaces.h"
#include "secret_memory.h"
#include "ui_translations.h"
#include "window_font.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kCodeLength = 4;

} // namespace

TForm2::TForm2(QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      accessCode_(kn330::kCodeCancelled)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QCoreApplication::translate("kn330", "Podaj kod PIN"));
    setFont(kn330::windowFont());
    setFixedSize(335, 108);

    Label1 = new QLabel(
        kn330::translated(kn330::texts::kAccessCodePrompt), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(26, 26, 217, 13);

    MaskEdit1 = new TMaskEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setGeometry(262, 20, 40, 21);
    MaskEdit1->setEditMask(QStringLiteral("CCCC;1;_"));
    MaskEdit1->setMaxLength(kCodeLength);
    MaskEdit1->setText(QStringLiteral("XXXX"));
    MaskEdit1->setPasswordEcho(true);
    // The label names the field for screen readers.
    Label1->setBuddy(MaskEdit1);

    Button1 = new QPushButton(kn330::withMnemonic("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(46, 60, 75, 25);
    Button1->setDefault(true);

    Button2 = new QPushButton(kn330::withMnemonic("Anuluj"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(224, 58, 75, 25);

    // A short entry used to be refused with a beep alone, the field keeping
    // the focus and nothing saying why: an installer without a mouse had no
    // way out. The field lets the focus go now, and a line under the buttons
    // says what is missing and how to back out.
    HintLabel = new QLabel(
        QCoreApplication::translate("TForm2", "Kod dostępu ma 4 znaki (Esc – anuluj)."), this);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    HintLabel->setGeometry(46, 88, 253, 13);
    HintLabel->hide();
    MaskEdit1->setHoldsIncomplete(false);
    connect(MaskEdit1, &TMaskEdit::leftIncomplete, this, [this] { showHint(); });

    // Drawn for a small font: with the machine's font the label and the
    // field grow to their texts and the dialog with them.
    kn330::fitToText(this);

    setTabOrder(MaskEdit1, Button1);
    setTabOrder(Button1, Button2);
    MaskEdit1->setFocus();

    connect(Button1, &QPushButton::clicked, this, [this] {
        if (!refusesShortEntry())
            Button1Click();
    });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

std::string TForm2::Ask(QWidget* parent)
{
    TForm2 dialog(parent);
    dialog.exec();
    return dialog.AccessCode();
}

void TForm2::Button1Click()
{
    // Positions left empty count as spaces; the code is single-byte text.
    QString padded = MaskEdit1->paddedText();
    padded.truncate(kCodeLength);
    QByteArray latin1 = padded.toLatin1();
    accessCode_.assign(latin1.constData(), static_cast<std::size_t>(latin1.size()));
    kn330::wipeBytes(padded.data(), static_cast<std::size_t>(padded.size()) * sizeof(QChar));
    kn330::wipeBytes(latin1.data(), static_cast<std::size_t>(latin1.size()));
    accept();
    forgetEntry();
}

void TForm2::forgetEntry()
{
    // The field's own text is shared with what text() returns: overwrite it
    // where it is, then put the start text back, which also overwrites the
    // field's copy of the entry in place. Copies Qt made on the way (one per
    // keystroke, freed) are beyond reach.
    const QString inField = MaskEdit1->QLineEdit::text();
    kn330::wipeBytes(const_cast<QChar*>(inField.constData()),
                     static_cast<std::size_t>(inField.size()) * sizeof(QChar));
    MaskEdit1->setText(QStringLiteral("XXXX"));
}

TForm2::~TForm2() { kn330::wipe(accessCode_); }

void TForm2::Button2Click()
{
    accessCode_ = kn330::kCodeCancelled;
    QDialog::reject();
    forgetEntry();
}

void TForm2::reject() { Button2Click(); }

bool TForm2::refusesShortEntry()
{
    if (enterPressed_ || !MaskEdit1->isUserEdited() || MaskEdit1->isComplete())
        return false;
    showHint();
    MaskEdit1->setFocus(Qt::OtherFocusReason);
    return true;
}

void TForm2::showHint()
{
    HintLabel->show();
    // Read out with the field by a screen reader.
    MaskEdit1->setAccessibleDescription(HintLabel->text());
}

// Esc cancels as "Anuluj" does (QDialog's own handling, through reject()):
// with a short entry it was the keyboard's only way out of the dialog.
void TForm2::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterPressed_ = true;
        QDialog::keyPressEvent(event);
        enterPressed_ = false;
        return;
    default: break;
    }
    QDialog::keyPressEvent(event);
}
