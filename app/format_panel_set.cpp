// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "format_panel_set.h"

#include "fit_to_text.h"

namespace kn330 {

// panels_ starts with one null slot per entry of allFormats(), so a slot number is the same as
// that format's index and no panel exists until panel() asks for it.
FormatPanelSet::FormatPanelSet(QWidget& parent, QPoint place, FormatPanel::MessageSink messages,
                               Setup setup)
    : parent_(parent), place_(place), messages_(std::move(messages)), setup_(std::move(setup)),
      size_(new SameSize(&parent)), panels_(allFormats().size(), nullptr)
{
}

FormatPanel* FormatPanelSet::panel(std::size_t slot)
{
    // A reference into the vector, so the assignment below stores the new panel in its slot. at()
    // throws std::out_of_range for a slot past the last format.
    FormatPanel*& panel = panels_.at(slot);
    if (panel != nullptr)
        return panel;
    panel = new FormatPanel(*allFormats()[slot], messages_, &parent_);
    panel->hide(); // until chosen, also when built before the window is shown
    panel->move(place_);
    size_->add(panel);
    // Runs after the panel is placed and added to the shared size, so the window's setup sees it
    // in its final place.
    setup_(*panel);
    return panel;
}

std::vector<FormatPanel*> FormatPanelSet::builtPanels() const
{
    std::vector<FormatPanel*> built;
    for (FormatPanel* p : panels_)
        if (p != nullptr)
            built.push_back(p);
    return built;
}

} // namespace kn330
