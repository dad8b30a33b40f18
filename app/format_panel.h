// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// One format's panel (GroupBox1, 2, 3, 5 or 6), built from the format's table
// in the core: every field with its label, unit, mask, initial value and
// hint, the radio groups and headings of the inputs, the MILCOL D event codes,
// and the four buttons. The panel runs each field's check on the event the
// table names and reads or writes the whole PanelState; encoding, files and
// programming stay in the core and in their own subsystems.
//
// The panels are hidden at start and most runs use one of them, so the
// fields are built when the panel is first shown or first asked for a field;
// the group box and its four buttons (with the recent files' drop-down)
// exist from the start.

#include "format.h"

#include <QGroupBox>
#include <QString>

#include <functional>
#include <string_view>

class QAbstractButton;
class QCheckBox;
class QMenu;
class QToolButton;
class QPushButton;
class TMaskEdit;
class TRadioGroup;

class FormatPanel : public QGroupBox {
    Q_OBJECT
public:
    // Where a failing check's message goes (a modal message box in the
    // window).
    using MessageSink = std::function<void(const QString&)>;

    FormatPanel(const kn330::FormatDef& format, MessageSink messages, QWidget* parent = nullptr);

    // Every format panel's size as drawn; a panel grows beyond it where its
    // texts need more room.
    static constexpr QSize kDrawnSize{537, 425};

    const kn330::FormatDef& format() const noexcept { return format_; }

    // The values as the controls show them.
    kn330::PanelState state() const;

    // Sets one field as the program does: a masked edit gets the text fitted
    // to its mask and, when the shown text changes, its change check runs
    // (it may show its message and put a value back). Unknown names or a
    // field of another kind raise std::out_of_range / std::invalid_argument.
    void setFieldText(std::string_view name, const QString& text);
    void setChecked(std::string_view name, bool checked);
    void setItemIndex(std::string_view name, int index);

    // Whether the values differ from those of the last load or save (the
    // initial values while there has been none). A panel never built holds
    // no edits.
    bool hasUnsavedEdits() const;
    // The values as they stand are those of a file: after a load or a save.
    void markSaved();

    TMaskEdit* edit(std::string_view name) const;
    QCheckBox* checkBox(std::string_view name) const;
    TRadioGroup* radioGroup(std::string_view name) const;

    QPushButton* loadButton() const { return loadButton_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* programButton() const { return programButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    // The small drop-down left of "Załaduj" with the recent files; the
    // window fills its menu each time it opens.
    QToolButton* recentButton() const { return recentButton_; }
    QMenu* recentMenu() const { return recentMenu_; }
    // "Seria…": this panel's settings into a row of transmitters.
    QPushButton* seriesButton() const { return seriesButton_; }

signals:
    // The four buttons, by what they ask of the window.
    void loadRequested();
    void saveRequested();
    void programRequested();
    void cancelRequested();
    void seriesRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensureBuilt() const;
    void build();
    QWidget* createControl(const kn330::FieldDef& field);
    QPushButton* createButton(const kn330::ButtonDef& def, int x, int y);
    void createButtons();
    // The room the built panel needs with its font, at least its drawn size.
    QSize neededSize() const;
    // Puts the inputs at the right edge and the buttons at the bottom right
    // of the panel's present size.
    void placeInside();
    int recentWidth() const; // of the recent files' drop-down
    int leftOfBlockWidth() const; // the drop-down's and "Seria…"'s column
    struct ButtonBlock;
    // Names and descriptions for screen readers, and the Tab order.
    void setUpKeyboardAndReaders();
    void runCheck(TMaskEdit* edit, const kn330::Check& check);
    template <class T> T* control(std::string_view name, kn330::FieldKind kind) const;

    const kn330::FormatDef& format_;
    MessageSink messages_;
    std::vector<QWidget*> controls_; // in table order; empty until built
    std::vector<kn330::FieldValue> saved_; // as of the last load or save
    QPushButton* loadButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* programButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QToolButton* recentButton_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QPushButton* seriesButton_ = nullptr; // below the recent files' drop-down
    QWidget* params_ = nullptr; // the parameters area, left; null until built
    QWidget* inputs_ = nullptr; // the inputs area, right
};
