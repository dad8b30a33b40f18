// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The simple modal message box: the text, one OK button, the application's
// title as its caption. Every message of the window goes through here.

#include <QString>

class QWidget;

namespace kn330 {

void showMessage(QWidget* parent, const QString& text);

} // namespace kn330
