// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Which device stands behind COM1 to COM4, and why. In order: the variable
// KN330_COMn of the environment (a launcher's or a test's override), then
// the device the installer bound to COMn in the port panel (kept in the
// "ports" group of the preferences file, as COM1=/dev/serial/by-id/...),
// then /dev/ttyS<n-1>. The window and kn330ctl both resolve here.

#include <map>
#include <string>
#include <string_view>

#include <QProcessEnvironment>

class QSettings;

namespace kn330 {

enum class BindingSource { Environment, Stored, Default };

// "environment", "stored", "default": the words kn330ctl prints.
std::string_view bindingSourceName(BindingSource source);

// Port number -> the device bound to it.
using StoredBindings = std::map<int, std::string>;

struct ResolvedPort {
    int number = 0;
    std::string name;   // "COM1"
    std::string device; // the path to open
    BindingSource source = BindingSource::Default;
};

ResolvedPort resolvePort(int port, const QProcessEnvironment& environment,
                         const StoredBindings& stored);

// The bindings in `preferences` (group "ports"); keys other than COM1 to
// COM4 and empty values are ignored.
StoredBindings readBindings(QSettings& preferences);
// Binds `device` to COMn; an empty device, or the port's default device,
// removes the binding, so the default keeps following defaultComDevice.
void writeBinding(QSettings& preferences, int port, const std::string& device);

} // namespace kn330
