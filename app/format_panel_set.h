// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The main window's five format panels, each built when first asked for:
// most runs of the program use one format, and a panel not built costs the
// window's start nothing. They stand at one place on their parent and share
// one size (SameSize): a panel built later takes the size of those built
// before it, or makes them grow to its own.

#include "format_panel.h"

#include <QPoint>

#include <functional>
#include <vector>

namespace kn330 {

class SameSize;

class FormatPanelSet {
public:
    // Connects a panel just built to the window.
    using Setup = std::function<void(FormatPanel&)>;

    // Slots in the order of allFormats(); `parent` outlives the set.
    FormatPanelSet(QWidget& parent, QPoint place, FormatPanel::MessageSink messages, Setup setup);

    // The panel of allFormats()[slot], built (hidden) and set up on the
    // first call.
    FormatPanel* panel(std::size_t slot);
    // nullptr while it has not been built.
    FormatPanel* built(std::size_t slot) const { return panels_.at(slot); }
    // Those built so far, in slot order.
    std::vector<FormatPanel*> builtPanels() const;

private:
    QWidget& parent_;
    QPoint place_;
    FormatPanel::MessageSink messages_;
    Setup setup_;
    SameSize* size_;
    std::vector<FormatPanel*> panels_;
};

} // namespace kn330
