// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Answers every modal box that opens while it lives, and records what each
// box said. A test that expects a message box waits for it here instead of
// hanging on it; a box nobody expected is answered all the same and shows up
// in texts().

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

class ModalAnswerer : public QObject {
public:
    ModalAnswerer()
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                texts_ << box->text();
                titles_ << box->windowTitle();
            }
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Accepted);
            else
                modal->close();
        });
        timer_.start();
    }

    const QStringList& texts() const { return texts_; }
    const QStringList& titles() const { return titles_; }
    void clear()
    {
        texts_.clear();
        titles_.clear();
    }

private:
    QTimer timer_;
    QStringList texts_;
    QStringList titles_;
};
