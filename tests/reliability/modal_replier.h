// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Answers the modal windows of a run while it lives: the access-code dialog
// with "OK" (its field starts at the code the test transmitters take), every
// message box with OK, recording its text. Nothing a run opens can block a
// test.

#include "kodpin.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class ModalReplier : public QObject {
public:
    ModalReplier()
    {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] { reply(); });
        timer_.start();
    }

    QStringList messages;

private:
    void reply()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // TForm2 has no meta-object of its own, so qobject_cast cannot tell
        // it from other dialogs.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text();
            box->done(QMessageBox::Ok);
        } else if (auto* dialog = dynamic_cast<TForm2*>(modal)) {
            dialog->Button1->click();
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            messages << QStringLiteral("unexpected dialog: ") + other->metaObject()->className();
            other->reject();
        }
    }

    QTimer timer_;
};
