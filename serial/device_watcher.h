// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Tells when serial devices may have come or gone: inotify on /dev (where
// the kernel creates and removes the tty nodes) and on /dev/serial/by-id
// (where udev adds the stable names a moment later). /dev/serial/by-id
// comes and goes with the first and last USB adapter, so it is watched from
// whenever it exists. Nothing polls; nothing is opened.

#include "serial_devices.h"

#include <QObject>

#include <functional>

class QFileSystemWatcher;

namespace kn330 {

class DeviceWatcher : public QObject {
public:
    // `changed` runs on this object's thread after each change seen.
    DeviceWatcher(DeviceRoot root, std::function<void()> changed, QObject* parent = nullptr);

private:
    void watchWhatExists();

    DeviceRoot root_;
    std::function<void()> changed_;
    QFileSystemWatcher* watcher_;
};

} // namespace kn330
