// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Answers every modal window that opens while it lives, as its policy says,
// and records what each message box said: a test that expects a box waits
// for it here instead of hanging on it, and a window nobody expected is
// answered all the same.

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class QDialog;
class QFileDialog;
class QWidget;
class TForm2;

namespace kn330::testing {

// How ModalAnswerer answers each kind of modal window.
struct ModalPolicy {
    // Presses the keys a user would (Enter on the focused control of the
    // active modal window) instead of calling the buttons; the dialog hooks
    // below are not used then, watch still is.
    bool byKeyboard = false;
    // The access-code dialog; by default "OK" with the text it shows.
    std::function<void(TForm2&)> codeDialog;
    // A file dialog; without this, it counts as any other dialog.
    std::function<void(QFileDialog&)> fileDialog;
    // Any other dialog. By default it is cancelled and noted in
    // messages as "unexpected dialog: <class>", so a test that expects
    // none sees it.
    std::function<void(QDialog&)> otherDialog;
    // Called with every modal window before it is answered: a test can
    // look at the window behind it at that moment.
    std::function<void(QWidget&)> watch;
};

class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(ModalPolicy policy = {});

    ModalPolicy policy;
    QStringList messages; // texts of the message boxes, in order
    QStringList titles;   // and their titles
    int codeDialogs = 0;
    void clear();

    static void pressOk(TForm2& dialog);

private:
    void answer();
    QTimer timer_;
    // The window being answered now: a policy that waits (for the window to
    // become active, say) runs the event loop, and the timer must not answer
    // the same window again from inside it. Another modal window opened
    // from inside the answer is still answered.
    QWidget* answering_ = nullptr;
};

} // namespace kn330::testing
