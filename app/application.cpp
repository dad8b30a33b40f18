// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "application.h"

#include "window_font.h"

Kn330Application::Kn330Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // One font for the window, its dialogs, message boxes, menus and tips.
    setFont(kn330::windowFont());
}

Kn330Application* Kn330Application::instance()
{
    return qobject_cast<Kn330Application*>(QCoreApplication::instance());
}

void Kn330Application::handleException(std::exception_ptr e) noexcept
{
    if (!handler_)
        return;
    try {
        handler_(e);
    } catch (...) {
        // The handler's own failure has nowhere left to go.
    }
}

bool Kn330Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(std::current_exception());
        return false;
    }
}
