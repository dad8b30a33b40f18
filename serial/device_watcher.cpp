// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "device_watcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

namespace kn330 {

// The watch list is filled before the connection, so directories that already exist are watched
// from the start rather than after the first change.
DeviceWatcher::DeviceWatcher(DeviceRoot root, std::function<void()> changed, QObject* parent)
    : QObject(parent), root_(std::move(root)), changed_(std::move(changed)),
      watcher_(new QFileSystemWatcher(this))
{
    watchWhatExists();
    // On each change the watch list is refreshed before the callback runs, so a by-id folder that
    // has just appeared is already watched when the owner looks again. An empty changed_ is
    // skipped.
    QObject::connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        watchWhatExists();
        if (changed_)
            changed_();
    });
}

void DeviceWatcher::watchWhatExists()
{
    // by-id's parent as well: its appearance is the first sign of by-id.
    const QStringList wanted = {QString::fromStdString(root_.dev.string()),
                                QString::fromStdString(root_.byId.parent_path().string()),
                                QString::fromStdString(root_.byId.string())};
    // Paths already watched are skipped, so repeated calls add each directory at most once. A path
    // that is not yet a directory is left for a later call.
    const QStringList watched = watcher_->directories();
    for (const QString& dir : wanted)
        if (!watched.contains(dir) && QFileInfo(dir).isDir())
            watcher_->addPath(dir);
}

} // namespace kn330
