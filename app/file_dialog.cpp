// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "file_dialog.h"

#include <QFileDialog>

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

bool TFileDialog::execute(QWidget* parent, const QString& initialDir)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(name_);
    dialog.setAcceptMode(mode_ == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog takes names of files that do not exist, a save dialog
    // replaces a file without asking: the load and save report their own
    // outcome.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(nameFilter());
    dialog.setDefaultSuffix(extension_);
    dialog.setDirectory(initialDir);
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().constFirst();
    return true;
}
