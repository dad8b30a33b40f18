// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "modal_answerer.h"

#include "kodpin.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace kn330::testing {

// A 10 ms timer looks for the active modal window, so a dialog shown by a blocking exec() is
// answered from the event loop that exec() runs.
ModalAnswerer::ModalAnswerer(ModalPolicy p) : policy(std::move(p))
{
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
    timer_.start();
}

void ModalAnswerer::pressOk(TForm2& dialog) { dialog.Button1->click(); }

// Resets the records only; the policy stays.
void ModalAnswerer::clear()
{
    messages.clear();
    titles.clear();
    codeDialogs = 0;
}

void ModalAnswerer::answer()
{
    QWidget* modal = QApplication::activeModalWidget();
    // Nothing to do when no modal window is visible, or when it is the one already being answered
    // further up the stack.
    if (modal == nullptr || !modal->isVisible() || modal == answering_)
        return;
    // In keyboard mode the window must be active first, or the Return press would go elsewhere; a
    // later tick tries again.
    if (policy.byKeyboard && !modal->isActiveWindow())
        return;
    // The outer window is restored when this call returns, so after a nested answer the outer one
    // is still guarded.
    QWidget* const outer = answering_;
    answering_ = modal;
    const auto restore = qScopeGuard([this, outer] { answering_ = outer; });
    if (policy.watch)
        policy.watch(*modal);
    // TForm2 has no meta-object of its own, so qobject_cast cannot tell it
    // from other dialogs.
    auto* code = dynamic_cast<TForm2*>(modal);
    auto* box = qobject_cast<QMessageBox*>(modal);
    // Code dialogs are counted and box texts and titles recorded before any answer, in keyboard
    // mode too.
    if (code != nullptr)
        ++codeDialogs;
    if (box != nullptr) {
        messages << box->text();
        titles << box->windowTitle();
    }
    if (policy.byKeyboard) {
        QWidget* focus = modal->focusWidget();
        QTest::keyClick(focus != nullptr ? focus : modal, Qt::Key_Return);
        return;
    }
    if (code != nullptr) {
        (policy.codeDialog ? policy.codeDialog : pressOk)(*code);
    } else if (box != nullptr) {
        // A box without an Ok button is still closed, with Ok as its result.
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->done(QMessageBox::Ok);
    } else if (auto* files = qobject_cast<QFileDialog*>(modal); files && policy.fileDialog) {
        policy.fileDialog(*files);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        if (policy.otherDialog) {
            policy.otherDialog(*dialog);
        } else {
            messages << QStringLiteral("unexpected dialog: ") + dialog->metaObject()->className();
            dialog->reject();
        }
    } else {
        // A modal window that is not a QDialog is simply closed.
        modal->close();
    }
}

} // namespace kn330::testing
