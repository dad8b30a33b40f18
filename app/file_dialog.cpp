// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "file_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

TFileDialog::TFileDialog(QString name, Mode mode, QString filterName, QString extension)
    : name_(std::move(name)), mode_(mode), filterName_(std::move(filterName)),
      extension_(std::move(extension)),
      fileName_(mode_ == Mode::Save ? QStringLiteral("default") : QString())
{
}

QString TFileDialog::nameFilter() const
{
    return QStringLiteral("%1 (*.%2)").arg(filterName_, extension_);
}

bool TFileDialog::execute(QWidget* parent, const QString& initialDir, const QStringList& places)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(name_);
    dialog.setAcceptMode(mode_ == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog takes names of files that do not exist, and the window
    // asks itself before a save replaces a file (in its own words and
    // buttons): the load and save report their own outcome.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Qt's Polish word for saving, "Zachowaj", would differ from the
    // panel's button that opened the dialog: the button's word, in the
    // window's language.
    if (mode_ == Mode::Save)
        dialog.setLabelText(QFileDialog::Accept, QCoreApplication::translate("kn330", "Zapisz"));
    dialog.setNameFilter(nameFilter());
    dialog.setDefaultSuffix(extension_);
    dialog.setDirectory(initialDir);
    QList<QUrl> sideBar = dialog.sidebarUrls();
    for (const QString& place : places)
        if (const QUrl url = QUrl::fromLocalFile(place); !sideBar.contains(url))
            sideBar << url;
    dialog.setSidebarUrls(sideBar);
    // A name with a folder would take the dialog to that folder.
    const QFileInfo current(fileName_);
    if (!fileName_.isEmpty() && current.absoluteDir() == QDir(initialDir))
        dialog.selectFile(current.absoluteFilePath());
    else if (mode_ == Mode::Save && !fileName_.isEmpty())
        dialog.selectFile(current.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().constFirst();
    return true;
}
