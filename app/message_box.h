// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The simple modal message box: the text, one OK button, the application's
// title as its caption. Every message of the window goes through here; so
// does the rare question, with "Tak" and "Nie".

#include <QString>

class QWidget;

namespace kn330 {

// The standard icon beside a message: how the installer should take it.
enum class MessageIcon {
    None,        // a plain notice (field checks, the about box)
    Information, // done as asked
    Warning,     // nothing was changed: correct something and try again
    Critical,    // something went wrong that may have changed the transmitter
};

void showMessage(QWidget* parent, const QString& text, MessageIcon icon = MessageIcon::None);

// Asks `text` with "Tak" and "Nie"; true only for "Tak". "Nie" is the default
// button and what Escape or closing the box means, so a hurried Enter keeps
// things as they are.
bool askYesNo(QWidget* parent, const QString& text);

enum class Answer { Yes, No, Cancel };
// Asks `text` with "Tak", "Nie" and "Anuluj". "Tak" is the default button,
// so a hurried Enter loses nothing; Escape or closing the box means
// "Anuluj".
Answer askYesNoCancel(QWidget* parent, const QString& text);

} // namespace kn330
