// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The application object. Qt cannot carry an exception through its event
// dispatch, so every event is delivered inside a try block here; whatever
// escapes a handler ends in the installed exception handler (the main
// window's AppException) instead of ending the program.

#include <QApplication>

#include <exception>
#include <functional>

class Kn330Application : public QApplication {
    Q_OBJECT
public:
    Kn330Application(int& argc, char** argv);

    using ExceptionHandler = std::function<void(std::exception_ptr)>;
    // The handler for exceptions that reach the event loop; without one they
    // are dropped.
    void setExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }
    // Routes an exception caught elsewhere (a slot guard, start-up) to the
    // same handler.
    void handleException(std::exception_ptr e) noexcept;

    bool notify(QObject* receiver, QEvent* event) override;

    // The running instance, or nullptr when the QApplication is not ours
    // (tests that use QTest's own).
    static Kn330Application* instance();

private:
    ExceptionHandler handler_;
};
