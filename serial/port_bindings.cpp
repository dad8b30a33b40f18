// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_bindings.h"

#include "port_names.h"

#include <QSettings>

namespace kn330 {

namespace {

// readBindings looks at COM1 to COM4 only, so a stored COM5 key is never read.
constexpr int kComPorts = 4; // COM1 to COM4, as the window offers
const QString kGroup = QStringLiteral("ports");

} // namespace

std::string_view bindingSourceName(BindingSource source)
{
    switch (source) {
    case BindingSource::Environment: return "environment";
    case BindingSource::Stored: return "stored";
    case BindingSource::Default: break;
    }
    return "default";
}

ResolvedPort resolvePort(int port, const QProcessEnvironment& environment,
                         const StoredBindings& stored)
{
    // The name is always comPortName(port), whichever source supplies the device.
    ResolvedPort r{port, comPortName(port), {}, BindingSource::Default};
    const QString variable =
        environment.value(QString::fromStdString(comEnvironmentVariable(port)));
    // An empty variable counts as unset, so KN330_COM1 set to nothing falls through to the stored
    // binding.
    if (!variable.isEmpty()) {
        r.device = variable.toStdString();
        r.source = BindingSource::Environment;
    } else if (const auto it = stored.find(port); it != stored.end()) {
        r.device = it->second;
        r.source = BindingSource::Stored;
    } else {
        r.device = defaultComDevice(port);
    }
    return r;
}

StoredBindings readBindings(QSettings& preferences)
{
    StoredBindings bindings;
    // The group must be closed before returning, or later calls on the same QSettings would land
    // inside "ports".
    preferences.beginGroup(kGroup);
    for (int n = 1; n <= kComPorts; ++n) {
        const QString device = preferences.value(QString::fromStdString(comPortName(n))).toString();
        if (!device.isEmpty())
            bindings[n] = device.toStdString();
    }
    preferences.endGroup();
    return bindings;
}

void writeBinding(QSettings& preferences, int port, const std::string& device)
{
    preferences.beginGroup(kGroup);
    const QString key = QString::fromStdString(comPortName(port));
    // The default is removed rather than stored, so readBindings never reports it as Stored.
    if (device.empty() || device == defaultComDevice(port))
        preferences.remove(key);
    else
        preferences.setValue(key, QString::fromStdString(device));
    preferences.endGroup();
}

} // namespace kn330
