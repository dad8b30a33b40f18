// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// TMaskEdit: the masked edit field of the panels and of the access-code
// dialog.
//
// Qt's own inputMask is not used because it behaves differently from the
// fields this tool reproduces: it cannot tell a typed 0 from a blank character
// 0, it calls an empty field with blank 0 complete, and its text() squeezes a
// gap in the middle out ("1_3" reads "13"). This widget keeps the field's
// state as kn330::EditMask's "shown" text (one character per mask position,
// the blank character where unfilled) and lets the core decide what the text
// is, what a position accepts and when the field is complete.
//
// Editing is overwrite-only, as in the fields it imitates: a typed character
// replaces the one at the cursor and the cursor moves to the next editable
// position; Backspace and Delete blank positions instead of shifting text.
//
// A field the user has edited cannot be left while a required position is
// unfilled: it beeps and takes the focus back, without a message. Setting the
// text by program clears the "edited by the user" state, so a field a check
// has just emptied can be left.

#include "edit_mask.h"

#include <QLineEdit>
#include <QString>

#include <optional>

class TMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    // Replaces the mask (toolkit notation, e.g. "000;1;_") and empties the
    // field. Raises std::invalid_argument for a mask the core cannot read.
    void setEditMask(const QString& mask);
    QString editMask() const;

    // The field's text: unfilled positions read as spaces, the unfilled
    // positions at the end are not part of it.
    QString Text() const;
    // Puts a text in as the program does: fitted to the mask (a character a
    // position refuses leaves it unfilled). Emits changed() when the shown
    // text differs from before. Hides QLineEdit::setText on purpose.
    void setText(const QString& text);

    // One character per position, the blank character where unfilled.
    QString shown() const;
    // All positions, unfilled ones as spaces (the access-code dialog takes a
    // short entry padded this way).
    QString paddedText() const;

    bool isComplete() const;
    // True after a keystroke changed the field, until the program sets text.
    bool isUserEdited() const noexcept { return userEdited_; }

    // Shows bullets instead of the characters (the access code).
    void setPasswordEcho(bool on);

    // Whether an edited field with an unfilled required position refuses to
    // be left (on by default). Off, the field lets the focus go and emits
    // leftIncomplete() instead of exited().
    void setHoldsIncomplete(bool on) noexcept { holdsIncomplete_ = on; }

    // Room for every position of the mask with the widest character it may
    // show (a bullet when the text is hidden), rather than QLineEdit's
    // seventeen characters of any field.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // Every change of the shown text, typed or set by the program.
    void changed();
    // The field lost the focus to another control of its window and its mask
    // check passed.
    void exited();
    // The field lost the focus that way with a required position unfilled,
    // while it does not hold such a field (setHoldsIncomplete(false)).
    void leftIncomplete();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void typeCharacters(const QString& chars);
    void typeCharacter(QChar c);
    void blankRange(int from, int to);
    void blankBackward();
    void blankForward();
    int editableAtOrAfter(int pos) const;
    int editableBefore(int pos) const;
    // Installs a new shown text typed by the user (edited = true) or set by
    // the program (edited = false), puts the cursor at `cursor`, and emits
    // changed() when it differs from the old one.
    void commit(std::string shown, int cursor, bool edited);
    void refuseExit();

    std::optional<kn330::EditMask> mask_;
    std::string shown_;
    bool userEdited_ = false;
    bool holdsIncomplete_ = true;
};
