// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "message_box.h"

#include "screen_fit.h"
#include "texts.h"
#include "window_font.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kn330 {

namespace {

// Shared by every box below: the window's font, plain text and a size that fits the screen.
void styleBox(QMessageBox& box)
{
    box.setObjectName("MessageBox");
    box.setFont(windowFont());        // the window's, also under a foreign QApplication
    box.setTextFormat(Qt::PlainText); // messages are text, never markup
    fitToScreen(box);
}

} // namespace

void showMessage(QWidget* parent, const QString& text, MessageIcon icon)
{
    // Read by the integer value of `icon`, so these entries follow the order of MessageIcon's
    // values.
    static constexpr QMessageBox::Icon kIcons[] = {
        QMessageBox::NoIcon,
        QMessageBox::Information,
        QMessageBox::Warning,
        QMessageBox::Critical,
    };
    QMessageBox box(kIcons[static_cast<int>(icon)], QString::fromUtf8(texts::kApplicationTitle), text,
                    QMessageBox::Ok, parent);
    styleBox(box);
    // Set here so the label and its accelerator do not depend on Qt's translations.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("&OK"));
    box.exec();
}

bool askYesNo(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(texts::kApplicationTitle), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    styleBox(box);
    // Named here, not by Qt's translations, which a minimal system lacks.
    QAbstractButton* yes = box.button(QMessageBox::Yes);
    // These labels are fixed, while askYesNoCancel passes its labels through translate() under the
    // "kn330" context.
    yes->setText(QStringLiteral("&Tak"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nie"));
    // Enter and Esc both answer No, so a keystroke alone never confirms.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    // Compared with the Yes button itself: any other way out of the box reads as no.
    return box.clickedButton() == yes;
}

Answer askYesNoCancel(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(texts::kApplicationTitle), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    styleBox(box);
    QAbstractButton* yes = box.button(QMessageBox::Yes);
    QAbstractButton* no = box.button(QMessageBox::No);
    QAbstractButton* cancel = box.button(QMessageBox::Cancel);
    yes->setText(QCoreApplication::translate("kn330", "&Tak"));
    no->setText(QCoreApplication::translate("kn330", "&Nie"));
    cancel->setText(QCoreApplication::translate("kn330", "&Anuluj"));
    // Enter takes Yes here, unlike askYesNo; Esc gives Cancel.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    // Whatever is neither Yes nor No, such as Esc, counts as Cancel.
    return box.clickedButton() == no ? Answer::No : Answer::Cancel;
}

} // namespace kn330
