// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The baseline of bench_app_startup: a minimal Qt Widgets program, built
// without any of kn330's libraries, with what kn330's window shows at start:
// a menu bar with a few menus, a central area of the same size and a status
// bar with a text.

#include <QApplication>
#include <QFrame>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    for (const char* title : {"&Plik", "&Widok", "&Opcje", "&Pomoc"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        menu->addAction(QStringLiteral("Pierwsza"));
        menu->addAction(QStringLiteral("Druga"));
    }
    auto* area = new QFrame;
    area->setFrameStyle(QFrame::Panel | QFrame::Raised);
    area->setFixedSize(571, 449);
    window.setCentralWidget(area);
    window.statusBar()->showMessage(QStringLiteral("Gotowy"));
    window.show();
    return QApplication::exec();
}
