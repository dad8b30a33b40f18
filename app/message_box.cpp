// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "message_box.h"

#include "texts.h"
#include "window_font.h"

#include <QMessageBox>

namespace kn330 {

void showMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(texts::kApplicationTitle), text,
                    QMessageBox::Ok, parent);
    box.setObjectName("MessageBox");
    box.setFont(windowFont());        // the window's, also under a foreign QApplication
    box.setTextFormat(Qt::PlainText); // messages are text, never markup
    box.exec();
}

} // namespace kn330
