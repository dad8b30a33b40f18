// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// One open or save dialog of a format (OpenDialog1, SaveDialog3 ...): its
// filter, default extension and current file name. The name persists for the
// run of the program, and the format menu sets an open dialog's name without
// showing it. The Qt dialog itself is built only when shown, which keeps ten
// file dialogs out of the window's start-up.

#include <QString>
#include <QStringList>

class QWidget;

class TFileDialog {
public:
    enum class Mode { Open, Save };

    // filterName "oktalny", extension "okt": the filter "oktalny|*.okt".
    TFileDialog(QString name, Mode mode, QString filterName, QString extension);

    const QString& name() const noexcept { return name_; }
    Mode mode() const noexcept { return mode_; }
    const QString& defaultExt() const noexcept { return extension_; }
    const QString& filterName() const noexcept { return filterName_; }
    // Qt's form of the filter, "oktalny (*.okt)".
    QString nameFilter() const;

    // The name last confirmed in the dialog or set by the program: "default"
    // for a save dialog and empty for an open dialog at first.
    const QString& fileName() const noexcept { return fileName_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }

    // Shows the dialog modally in `initialDir`, with `places` added to its
    // side bar. The file name is offered when it names a file in that folder;
    // a save dialog otherwise offers its last part ("default" at first). On
    // OK the chosen name (with the default extension added when typed without
    // one) becomes the file name. Returns whether the user confirmed.
    bool execute(QWidget* parent, const QString& initialDir, const QStringList& places = {});

private:
    QString name_;
    Mode mode_;
    QString filterName_;
    QString extension_;
    QString fileName_;
};
