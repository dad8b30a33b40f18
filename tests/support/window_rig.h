// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What a test function of the main window starts from: a fresh program folder
// (for config.dat and default.<ext>), the answerer of every modal box, and
// the window, built in that folder by open(). Destroyed in the reverse order,
// the window first.

#include "modal_answerer.h"
#include "test.h"

#include <QTemporaryDir>

#include <memory>

namespace kn330::testing {

template <typename Answerer = ModalAnswerer> struct WindowRig {
    QTemporaryDir dir;
    Answerer boxes;
    std::unique_ptr<TForm1> form;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Builds and shows the window; what its start-up said is forgotten.
    TForm1& open()
    {
        form = std::make_unique<TForm1>(dir.path());
        form->show();
        boxes.messages.clear();
        return *form;
    }
};

} // namespace kn330::testing
