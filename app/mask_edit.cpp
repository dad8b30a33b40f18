// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "mask_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <algorithm>

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent)
{
    // Paste, cut, undo and drops would change the text behind the mask's
    // back; the keyboard paths below are the only way in.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!mask_)
            emit changed(); // an unmasked field is a plain edit
    });
}

void TMaskEdit::setEditMask(const QString& mask)
{
    mask_.emplace(mask.toStdString());
    setMaxLength(mask_->length());
    commit(mask_->emptyShown(), 0, false);
}

QString TMaskEdit::editMask() const
{
    return mask_ ? QString::fromStdString(mask_->spec()) : QString();
}

QString TMaskEdit::Text() const
{
    return mask_ ? QString::fromLatin1(mask_->textOf(shown_)) : QLineEdit::text();
}

void TMaskEdit::setText(const QString& text)
{
    if (!mask_) {
        QLineEdit::setText(text);
        return;
    }
    // Characters outside Latin-1 cannot pass any mask position; they become
    // '\0' here, which every position refuses.
    std::string latin;
    for (QChar c : text)
        latin.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\0');
    commit(mask_->fit(latin), 0, false);
}

QString TMaskEdit::shown() const { return mask_ ? QString::fromLatin1(shown_) : QLineEdit::text(); }

QString TMaskEdit::paddedText() const
{
    if (!mask_)
        return QLineEdit::text();
    QString padded;
    for (int i = 0; i < mask_->length(); ++i)
        padded += mask_->isUnfilled(shown_, i)
            ? QChar(' ')
            : QChar::fromLatin1(shown_[static_cast<std::size_t>(i)]);
    return padded;
}

bool TMaskEdit::isComplete() const { return !mask_ || mask_->isComplete(shown_); }

void TMaskEdit::setPasswordEcho(bool on)
{
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

QSize TMaskEdit::sizeHint() const
{
    if (!mask_)
        return QLineEdit::sizeHint();
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    // The widest character a position may show: letters and digits, or the
    // bullet of a hidden text.
    const auto advance = [&fm, n = mask_->length()](QChar c) {
        return fm.horizontalAdvance(QString(n, c));
    };
    int widest = 0; // of the whole text
    if (echoMode() == QLineEdit::Normal) {
        widest = std::max(advance(QLatin1Char('W')), advance(QLatin1Char('M')));
    } else {
        QStyleOptionFrame option;
        initStyleOption(&option);
        widest = advance(
            QChar(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, this)));
    }
    // QLineEdit's own margins: 2 pixels each side of the text, the text and
    // contents margins, the cursor and a pixel to spare; then the style's
    // frame.
    constexpr int kLineEditMargin = 2;
    const QMargins text = textMargins() + contentsMargins();
    const int width = widest + 2 * kLineEditMargin + text.left() + text.right() + 2;
    QStyleOptionFrame option;
    initStyleOption(&option);
    // Its height: the text's, a pixel above and below, the margins, the
    // frame.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    return {style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, 0), this).width(),
            fm.height() + 2 + text.top() + text.bottom() + 2 * frame};
}

void TMaskEdit::commit(std::string shown, int cursor, bool edited)
{
    const bool differs = shown != shown_;
    shown_ = std::move(shown);
    // The user's mark must be in place before changed() runs: a check that
    // resets the text from its handler clears it again, as the program's
    // change it is.
    userEdited_ = edited ? (userEdited_ || differs) : false;
    {
        const QSignalBlocker quiet(this); // QLineEdit's own signals stay out of it
        QLineEdit::setText(QString::fromLatin1(shown_));
        setCursorPosition(cursor);
    }
    if (differs)
        emit changed();
}

int TMaskEdit::editableAtOrAfter(int pos) const
{
    for (int i = pos; i < mask_->length(); ++i)
        if (mask_->position(i).kind != kn330::EditMask::Kind::Literal)
            return i;
    return -1;
}

int TMaskEdit::editableBefore(int pos) const
{
    for (int i = pos - 1; i >= 0; --i)
        if (mask_->position(i).kind != kn330::EditMask::Kind::Literal)
            return i;
    return -1;
}

void TMaskEdit::blankRange(int from, int to)
{
    std::string next = shown_;
    const std::string empty = mask_->emptyShown();
    for (int i = from; i < to && i < mask_->length(); ++i)
        next[static_cast<std::size_t>(i)] = empty[static_cast<std::size_t>(i)];
    commit(std::move(next), from, true);
}

void TMaskEdit::blankBackward()
{
    if (hasSelectedText()) {
        blankRange(selectionStart(), selectionEnd());
        return;
    }
    const int pos = editableBefore(cursorPosition());
    if (pos < 0) {
        QApplication::beep();
        return;
    }
    blankRange(pos, pos + 1);
}

void TMaskEdit::blankForward()
{
    if (hasSelectedText()) {
        blankRange(selectionStart(), selectionEnd());
        return;
    }
    const int pos = editableAtOrAfter(cursorPosition());
    if (pos < 0) {
        QApplication::beep();
        return;
    }
    std::string next = shown_;
    next[static_cast<std::size_t>(pos)] = mask_->emptyShown()[static_cast<std::size_t>(pos)];
    commit(std::move(next), pos, true);
}

void TMaskEdit::typeCharacter(QChar c)
{
    // A selection is emptied first, and the character goes to its start.
    int start = cursorPosition();
    std::string next = shown_;
    if (hasSelectedText()) {
        start = selectionStart();
        const std::string empty = mask_->emptyShown();
        for (int i = start; i < selectionEnd(); ++i)
            next[static_cast<std::size_t>(i)] = empty[static_cast<std::size_t>(i)];
    }
    const int pos = editableAtOrAfter(start);
    const char accepted = (pos >= 0 && c.unicode() < 0x80)
        ? mask_->accept(pos, static_cast<char>(c.unicode()))
        : '\0';
    if (accepted == '\0') {
        QApplication::beep();
        return; // a refused key leaves the field (and its selection) alone
    }
    next[static_cast<std::size_t>(pos)] = accepted;
    const int after = editableAtOrAfter(pos + 1);
    commit(std::move(next), after < 0 ? mask_->length() : after, true);
}

void TMaskEdit::typeCharacters(const QString& chars)
{
    for (QChar c : chars)
        typeCharacter(c);
}

void TMaskEdit::keyPressEvent(QKeyEvent* event)
{
    if (!mask_) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        typeCharacters(QGuiApplication::clipboard()->text());
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        copy();
        blankForward();
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
        event->matches(QKeySequence::DeleteEndOfWord) ||
        event->matches(QKeySequence::DeleteStartOfWord) ||
        event->matches(QKeySequence::DeleteEndOfLine) ||
        event->matches(QKeySequence::DeleteCompleteLine))
        return;
    if (event->key() == Qt::Key_Backspace || event->matches(QKeySequence::Backspace)) {
        blankBackward();
        return;
    }
    if (event->key() == Qt::Key_Delete || event->matches(QKeySequence::Delete)) {
        blankForward();
        return;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (printable) {
        typeCharacters(typed);
        return;
    }
    // Navigation, selection, copy, Tab and Enter need no mask.
    QLineEdit::keyPressEvent(event);
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!mask_) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    typeCharacters(event->commitString());
    event->accept();
}

void TMaskEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A message box, a menu or another window taking over is no exit: the
    // focus comes back to this field afterwards.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (userEdited_ && !isComplete()) {
        if (holdsIncomplete_)
            refuseExit();
        else
            emit leftIncomplete();
        return;
    }
    emit exited();
}

void TMaskEdit::refuseExit()
{
    QApplication::beep();
    // Taking the focus back from inside its own focus-out would fight the
    // focus change still in progress; do it once that change is done.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && isEnabled())
            setFocus(Qt::OtherFocusReason);
    });
}
