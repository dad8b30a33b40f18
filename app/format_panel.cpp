// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "format_panel.h"

#include "fit_to_text.h"
#include "left_caption.h"
#include "mask_edit.h"
#include "mnemonics.h"
#include "panel_accessibility.h"
#include "qt_text.h"
#include "radio_group.h"
#include "texts.h"
#include "ui_translations.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

using kn330::Column;
using kn330::FieldDef;
using kn330::FieldKind;
using kn330::Section;

using kn330::qs;

namespace {

// Fixed geometry of every format panel: its size and the four buttons at the
// bottom right.
constexpr QSize kPanelSize = FormatPanel::kDrawnSize;
constexpr QSize kButtonSize{75, 25};
constexpr QPoint kLoadPos{344, 346};
constexpr QPoint kSavePos{440, 346};
constexpr QPoint kProgramPos{344, 386};
constexpr QPoint kCancelPos{440, 386};
// The recent files' drop-down, just left of "Załaduj": at least this wide.
constexpr int kRecentWidth = 22;
constexpr int kRecentGap = 2;
constexpr int kMargin = 10;
constexpr int kTop = 22; // below the group box's caption
constexpr int kEditHeight = 21;
constexpr int kAreaGap = 12; // between the parameters and the inputs

QLabel* heading(const QString& text, QWidget* parent, Qt::Alignment align = Qt::AlignHCenter)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(align | Qt::AlignBottom);
    return label;
}

QGridLayout* grid(QWidget* owner)
{
    auto* g = new QGridLayout(owner);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    return g;
}

// Grid columns of the parameter rows.
enum ParamColumn { kLabelCol = 0, kFieldCol, kUnitCol, kField2Col, kUnit2Col, kParamStretch };

// Grid columns of the input rows: the row label, then the table's columns.
int inputColumn(Column c, bool hasRestore)
{
    switch (c) {
    case Column::NcNo: return 1;
    case Column::BP: return 2;
    case Column::Alarm: return hasRestore ? 3 : 2;
    case Column::Restore: return hasRestore ? 4 : 3;
    default: return 5;
    }
}

// Event rows (MILCOL D): label, alarm code, restore code, "Aktywny".
int eventColumn(Column c)
{
    switch (c) {
    case Column::Alarm: return 1;
    case Column::Restore: return 2;
    default: return 3;
    }
}

// A drop-down button that shows only its own arrow: the style's small menu
// mark beside it would be a second arrow on so small a button.
class DropDownButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void initStyleOption(QStyleOptionToolButton* option) const override
    {
        QToolButton::initStyleOption(option);
        option->features &= ~QStyleOptionToolButton::HasMenu;
    }
};

} // namespace

FormatPanel::FormatPanel(const kn330::FormatDef& format, MessageSink messages, QWidget* parent)
    : QGroupBox(kn330::translated(format.caption), parent), format_(format), messages_(std::move(messages))
{
    setObjectName(qs(format.panelName));
    resize(kPanelSize);
    // Opaque, so that the labels of the main panel underneath do not show
    // through.
    setAutoFillBackground(true);
    createButtons();
}

void FormatPanel::showEvent(QShowEvent* event)
{
    ensureBuilt();
    QGroupBox::showEvent(event);
}

void FormatPanel::ensureBuilt() const
{
    if (controls_.empty())
        const_cast<FormatPanel*>(this)
            ->build(); // the fields are the panel's state, built on first use
}

QWidget* FormatPanel::createControl(const FieldDef& field)
{
    QWidget* w = nullptr;
    switch (field.kind) {
    case FieldKind::MaskEdit: {
        auto* e = new TMaskEdit(this); // the panel's font, to measure it with
        e->setEditMask(qs(field.mask));
        e->setText(qs(field.initialText));
        e->setFixedSize(e->sizeHint().expandedTo({0, kEditHeight}));
        const kn330::Check check = field.check;
        if (check.when == kn330::CheckWhen::Change)
            connect(e, &TMaskEdit::changed, this, [this, e, check] { runCheck(e, check); });
        else if (check.when == kn330::CheckWhen::Exit)
            connect(e, &TMaskEdit::exited, this, [this, e, check] { runCheck(e, check); });
        w = e;
        break;
    }
    case FieldKind::CheckBox: {
        auto* c = new kn330::LeftCaptionCheckBox(kn330::translated(field.label));
        c->setChecked(field.initialIndex != 0);
        w = c;
        break;
    }
    case FieldKind::RadioGroup: {
        auto* g = new TRadioGroup;
        g->setItemIndex(field.initialIndex);
        w = g;
        break;
    }
    }
    w->setObjectName(qs(field.name));
    if (!field.hint.empty())
        w->setToolTip(kn330::translated(field.hint));
    return w;
}

void FormatPanel::build()
{
    const bool hasRestore = format_.hasRestoreGroups;
    const bool hasFunctions = !format_.inputFunctions[0].empty();

    auto* left = new QWidget(this);
    left->setObjectName("ParamsArea");
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(14);
    auto* paramsHost = new QWidget(left);
    QGridLayout* params = grid(paramsHost);
    params->setColumnStretch(kParamStretch, 1);
    leftColumn->addWidget(paramsHost);

    QWidget* eventsHost = nullptr;
    QGridLayout* events = nullptr;
    if (format_.hasEventCodes) {
        eventsHost = new QWidget(left);
        events = grid(eventsHost);
        events->addWidget(heading(kn330::translated(kn330::texts::kAlarmHeading), eventsHost), 0, 1);
        events->addWidget(heading(kn330::translated(kn330::texts::kRestoreHeading), eventsHost), 0, 2);
        events->addWidget(heading(kn330::translated(kn330::texts::kActiveHeading), eventsHost), 0, 3);
        events->addWidget(heading(kn330::translated(kn330::texts::kCodeHeading), eventsHost), 1, 1);
        events->addWidget(heading(kn330::translated(kn330::texts::kCodeHeading), eventsHost), 1, 2);
        events->setColumnStretch(4, 1);
        leftColumn->addWidget(eventsHost);
    }
    leftColumn->addStretch(1);

    auto* right = new QWidget(this);
    right->setObjectName("InputsArea");
    QGridLayout* inputs = grid(right);
    constexpr int kFirstInputRow = 3;
    inputs->addWidget(heading(kn330::translated(kn330::texts::kInputsHeading), right, Qt::AlignLeft), 0, 0, 1, -1);
    inputs->addWidget(heading(qs(kn330::texts::kNcNoHeading), right), 1, 1);
    if (hasRestore)
        inputs->addWidget(heading(qs(kn330::texts::kBPHeading), right), 1, 2);
    if (format_.hasEventCodes) {
        inputs->addWidget(heading(kn330::translated(kn330::texts::kAlarmHeading), right), 1,
                          inputColumn(Column::Alarm, hasRestore));
        inputs->addWidget(heading(kn330::translated(kn330::texts::kRestoreHeading), right), 1,
                          inputColumn(Column::Restore, hasRestore));
        inputs->addWidget(heading(kn330::translated(kn330::texts::kCodeHeading), right), 2,
                          inputColumn(Column::Alarm, hasRestore));
        inputs->addWidget(heading(kn330::translated(kn330::texts::kCodeHeading), right), 2,
                          inputColumn(Column::Restore, hasRestore));
    }
    if (hasFunctions) {
        for (int k = 0; k < 8; ++k) {
            auto* fn = new QLabel(
                "\"" + kn330::translated(format_.inputFunctions[static_cast<std::size_t>(k)]) + "\"", right);
            fn->setObjectName(QStringLiteral("Funkcja%1").arg(k + 1));
            inputs->addWidget(fn, kFirstInputRow + k, hasRestore ? 3 : 2);
        }
    }

    for (const FieldDef& field : format_.fields) {
        QWidget* w = createControl(field);
        controls_.push_back(w);
        const int row = field.place.row;
        const QString label = kn330::translated(field.label);
        switch (field.place.section) {
        case Section::Params: {
            if (field.kind == FieldKind::CheckBox) {
                params->addWidget(w, row, kLabelCol, 1, kParamStretch,
                                  Qt::AlignAbsolute | Qt::AlignLeft);
                break;
            }
            const bool second = field.place.column == Column::Second;
            if (!label.isEmpty()) {
                auto* l = new QLabel(label, paramsHost);
                l->setObjectName(w->objectName() + "_label");
                l->setBuddy(w);
                params->addWidget(l, row, kLabelCol);
            }
            params->addWidget(w, row, second ? kField2Col : kFieldCol, Qt::AlignLeft);
            if (!field.unit.empty()) {
                auto* u = new QLabel(kn330::translated(field.unit), paramsHost);
                u->setObjectName(w->objectName() + "_unit");
                params->addWidget(u, row, second ? kUnit2Col : kUnitCol);
            }
            break;
        }
        case Section::Inputs: {
            const int gridRow = kFirstInputRow + row;
            if (!label.isEmpty())
                inputs->addWidget(new QLabel(label, right), gridRow, 0);
            inputs->addWidget(w, gridRow, inputColumn(field.place.column, hasRestore),
                              Qt::AlignHCenter);
            break;
        }
        case Section::Events: {
            const int gridRow = 2 + row;
            if (!label.isEmpty()) {
                auto* l = new QLabel(label, eventsHost);
                l->setBuddy(w);
                events->addWidget(l, gridRow, 0);
            }
            events->addWidget(w, gridRow, eventColumn(field.place.column), Qt::AlignHCenter);
            break;
        }
        }
    }

    const int top = std::max(kTop, contentsRect().top());
    left->adjustSize();
    left->move(kMargin, top);
    right->adjustSize();
    right->move(kMargin, top); // to the right edge below
    params_ = left;
    inputs_ = right;
    // Where the font needs more room than the panel was drawn with, the
    // panel grows.
    const QSize room = neededSize();
    setMinimumSize(room);
    resize(size().expandedTo(room));
    placeInside();
    // Built into a panel that may already be on screen, under the buttons.
    left->show();
    right->show();
    for (QPushButton* b : {loadButton_, saveButton_, programButton_, cancelButton_})
        b->raise();
    recentButton_->raise();
    setUpKeyboardAndReaders();
    markSaved();
}

// The four buttons as one block, each column as wide and each row as high as
// its widest and highest caption needs, never smaller than drawn.
struct FormatPanel::ButtonBlock {
    std::array<std::array<QPushButton*, 2>, 2> rows;
    std::array<int, 2> columnWidth{kButtonSize.width(), kButtonSize.width()};
    std::array<int, 2> rowHeight{kButtonSize.height(), kButtonSize.height()};
    static constexpr int kColumnGap = kSavePos.x() - kLoadPos.x() - kButtonSize.width();
    static constexpr int kRowGap = kProgramPos.y() - kLoadPos.y() - kButtonSize.height();
    // Drawn at the bottom right, these margins from the panel's edges.
    static constexpr int kRightMargin = kPanelSize.width() - kSavePos.x() - kButtonSize.width();
    static constexpr int kBottomMargin =
        kPanelSize.height() - kProgramPos.y() - kButtonSize.height();

    explicit ButtonBlock(const FormatPanel& panel)
        : rows{
              {{panel.loadButton_, panel.saveButton_}, {panel.programButton_, panel.cancelButton_}}}
    {
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const QSize room = kn330::textRoom(rows[r][c]);
                columnWidth[c] = std::max(columnWidth[c], room.width());
                rowHeight[r] = std::max(rowHeight[r], room.height());
            }
        // The recent files' drop-down shares the first row.
        rowHeight[0] = std::max(rowHeight[0], panel.recentButton_->sizeHint().height());
    }
    QSize size() const
    {
        return {columnWidth[0] + kColumnGap + columnWidth[1],
                rowHeight[0] + kRowGap + rowHeight[1]};
    }
};

QSize FormatPanel::neededSize() const
{
    // The inputs keep right of the parameters, the buttons below the inputs
    // (and right of the parameters where these reach down to them).
    const QSize block = ButtonBlock(*this).size();
    const int paramsEnd = params_->x() + params_->width();
    const int paramsBottom = params_->y() + params_->height();
    const int buttonsTop = inputs_->y() + inputs_->height() + kn330::kControlGap;
    int width = std::max(kPanelSize.width(), paramsEnd + kAreaGap + inputs_->width() + kMargin);
    int height = std::max(kPanelSize.height(), paramsBottom + kMargin);
    height = std::max(height, buttonsTop + block.height() + ButtonBlock::kBottomMargin);
    if (paramsBottom + kn330::kControlGap > height - ButtonBlock::kBottomMargin - block.height())
        width = std::max(width,
                         paramsEnd + kn330::kControlGap + leftOfBlockWidth() + kRecentGap +
                             block.width() + ButtonBlock::kRightMargin);
    return {width, height};
}

void FormatPanel::placeInside()
{
    if (recentButton_ == nullptr)
        return; // resized while being made
    // The inputs sit at the right edge, the parameters take what is left,
    // the buttons stand at the bottom right.
    if (inputs_)
        inputs_->move(width() - kMargin - inputs_->width(), inputs_->y());
    const ButtonBlock block(*this);
    const QPoint at(width() - ButtonBlock::kRightMargin - block.size().width(),
                    height() - ButtonBlock::kBottomMargin - block.size().height());
    for (std::size_t r = 0; r < block.rows.size(); ++r)
        for (std::size_t c = 0; c < block.rows[r].size(); ++c)
            block.rows[r][c]->setGeometry(
                at.x() + (c == 0 ? 0 : block.columnWidth[0] + ButtonBlock::kColumnGap),
                at.y() + (r == 0 ? 0 : block.rowHeight[0] + ButtonBlock::kRowGap),
                block.columnWidth[c], block.rowHeight[r]);
    recentButton_->setGeometry(at.x() - kRecentGap - recentWidth(), at.y(), recentWidth(),
                               block.rowHeight[0]);
    const int seriesWidth = seriesButton_->sizeHint().width();
    seriesButton_->setGeometry(at.x() - kRecentGap - seriesWidth,
                               at.y() + block.rowHeight[0] + ButtonBlock::kRowGap, seriesWidth,
                               block.rowHeight[1]);
}

int FormatPanel::recentWidth() const
{
    return std::max(kRecentWidth, recentButton_->sizeHint().width());
}

int FormatPanel::leftOfBlockWidth() const
{
    return std::max(recentWidth(), seriesButton_->sizeHint().width());
}

void FormatPanel::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    placeInside();
}

void FormatPanel::setUpKeyboardAndReaders()
{
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const FieldDef& field = format_.fields[i];
        if (field.kind == FieldKind::RadioGroup) {
            // The hint sits on the group, but a reader asks the item that
            // has the focus.
            auto* group = static_cast<TRadioGroup*>(controls_[i]);
            const auto names = kn330::a11y::itemNames(format_, i);
            for (int k = 0; k < TRadioGroup::kItemCount; ++k) {
                group->item(k)->setAccessibleName(names[static_cast<std::size_t>(k)]);
                group->item(k)->setAccessibleDescription(kn330::translated(field.hint));
            }
        } else if (const QString name = kn330::a11y::fieldName(format_, i); !name.isEmpty()) {
            controls_[i]->setAccessibleName(name);
        }
        // Edits and check boxes offer their tool tip (the hint) as their
        // description by themselves.
    }

    // The fields were made in table order, after the buttons; Tab goes by
    // what the eye reads, then to the buttons (of a radio group it stops at
    // the selected item only, the arrows move within the group). The chain
    // starts at the panel itself, taking the focus for the moment because Qt
    // orders only such widgets: so the fields also come before the buttons
    // made earlier, and Tab into the panel lands on its first field.
    const Qt::FocusPolicy panelPolicy = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget* previous = this;
    const auto next = [&previous](QWidget* w) {
        setTabOrder(previous, w);
        previous = w;
    };
    for (std::size_t i : kn330::a11y::readingOrder(format_)) {
        if (format_.fields[i].kind == FieldKind::RadioGroup) {
            auto* group = static_cast<TRadioGroup*>(controls_[i]);
            for (int k = 0; k < TRadioGroup::kItemCount; ++k)
                next(group->item(k));
        } else {
            next(controls_[i]);
        }
    }
    // Row by row, as the buttons stand: "Seria…" left of "Programuj".
    next(recentButton_);
    for (QPushButton* b : {loadButton_, saveButton_, seriesButton_, programButton_, cancelButton_})
        next(b);
    setFocusPolicy(panelPolicy);
}

void FormatPanel::createButtons()
{
    loadButton_ = createButton(format_.loadButton, kLoadPos.x(), kLoadPos.y());
    saveButton_ = createButton(format_.saveButton, kSavePos.x(), kSavePos.y());
    programButton_ = createButton(format_.programButton, kProgramPos.x(), kProgramPos.y());
    cancelButton_ = createButton(format_.cancelButton, kCancelPos.x(), kCancelPos.y());
    connect(loadButton_, &QPushButton::clicked, this, &FormatPanel::loadRequested);
    connect(saveButton_, &QPushButton::clicked, this, &FormatPanel::saveRequested);
    connect(programButton_, &QPushButton::clicked, this, &FormatPanel::programRequested);
    connect(cancelButton_, &QPushButton::clicked, this, &FormatPanel::cancelRequested);
    // Two clicks from a recent file: one opens the list, one loads.
    recentButton_ = new DropDownButton(this);
    recentButton_->setObjectName(QStringLiteral("Ostatnie_") + qs(format_.suffix));
    recentButton_->setArrowType(Qt::DownArrow);
    recentButton_->setPopupMode(QToolButton::InstantPopup);
    recentButton_->setToolTip(
        QCoreApplication::translate("kn330", "Ostatnio używane pliki ustawień"));
    recentButton_->setAccessibleName(QCoreApplication::translate("kn330", "Ostatnie pliki"));
    recentButton_->setFocusPolicy(Qt::StrongFocus);
    recentMenu_ = new QMenu(recentButton_);
    recentMenu_->setObjectName(QStringLiteral("OstatnieMenu_") + qs(format_.suffix));
    recentButton_->setMenu(recentMenu_);
    seriesButton_ = new QPushButton(tr("S&eria…"), this);
    seriesButton_->setObjectName(QStringLiteral("Seria_") + qs(format_.suffix));
    seriesButton_->setToolTip(tr("Programowanie serii nadajników o kolejnych numerach"));
    connect(seriesButton_, &QPushButton::clicked, this, &FormatPanel::seriesRequested);
    placeInside(); // the captions may need more room than drawn
}

QPushButton* FormatPanel::createButton(const kn330::ButtonDef& def, int x, int y)
{
    auto* b = new QPushButton(kn330::withMnemonic(def.caption), this);
    b->setObjectName(qs(def.name));
    b->setGeometry(QRect(QPoint(x, y), kButtonSize));
    if (!def.hint.empty())
        b->setToolTip(kn330::translated(def.hint));
    // The window's F5 presses "Programuj" (TForm1::buildShortcuts).
    if (&def == &format_.programButton)
        b->setToolTip(b->toolTip() + QStringLiteral(" (F5)"));
    if (def.bold) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    b->setAutoDefault(false);
    return b;
}

void FormatPanel::runCheck(TMaskEdit* edit, const kn330::Check& check)
{
    const auto outcome = kn330::runCheck(check, edit->Text().toLatin1().toStdString());
    if (!outcome)
        return;
    if (messages_)
        messages_(kn330::translated(outcome->message));
    // Putting the value back raises the change again; the new text passes.
    edit->setText(QString::fromLatin1(outcome->newText));
}

template <class T> T* FormatPanel::control(std::string_view name, FieldKind kind) const
{
    ensureBuilt();
    const int i = format_.indexOf(name);
    if (i < 0)
        throw std::out_of_range("no field " + std::string(name) + " in panel " +
                                std::string(format_.panelName));
    if (format_.fields[static_cast<std::size_t>(i)].kind != kind)
        throw std::invalid_argument("field " + std::string(name) + " is of another kind");
    return static_cast<T*>(controls_[static_cast<std::size_t>(i)]);
}

TMaskEdit* FormatPanel::edit(std::string_view name) const
{
    return control<TMaskEdit>(name, FieldKind::MaskEdit);
}

QCheckBox* FormatPanel::checkBox(std::string_view name) const
{
    return control<QCheckBox>(name, FieldKind::CheckBox);
}

TRadioGroup* FormatPanel::radioGroup(std::string_view name) const
{
    return control<TRadioGroup>(name, FieldKind::RadioGroup);
}

kn330::PanelState FormatPanel::state() const
{
    ensureBuilt();
    kn330::PanelState s(format_);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        QWidget* w = controls_[i];
        switch (format_.fields[i].kind) {
        case FieldKind::MaskEdit:
            s.setValue(static_cast<int>(i),
                       static_cast<TMaskEdit*>(w)->shown().toLatin1().toStdString());
            break;
        case FieldKind::CheckBox:
            s.setValue(static_cast<int>(i), static_cast<QCheckBox*>(w)->isChecked());
            break;
        case FieldKind::RadioGroup:
            s.setValue(static_cast<int>(i), static_cast<TRadioGroup*>(w)->itemIndex());
            break;
        }
    }
    return s;
}

void FormatPanel::setFieldText(std::string_view name, const QString& text)
{
    edit(name)->setText(text);
}

void FormatPanel::setChecked(std::string_view name, bool checked)
{
    checkBox(name)->setChecked(checked);
}

void FormatPanel::setItemIndex(std::string_view name, int index)
{
    radioGroup(name)->setItemIndex(index);
}

bool FormatPanel::hasUnsavedEdits() const
{
    if (controls_.empty())
        return false;
    const kn330::PanelState now = state();
    for (std::size_t i = 0; i < saved_.size(); ++i)
        if (now.value(static_cast<int>(i)) != saved_[i])
            return true;
    return false;
}

void FormatPanel::markSaved()
{
    if (controls_.empty())
        return; // built later, with its initial values as the saved ones
    const kn330::PanelState now = state();
    saved_.clear();
    for (std::size_t i = 0; i < controls_.size(); ++i)
        saved_.push_back(now.value(static_cast<int>(i)));
}
