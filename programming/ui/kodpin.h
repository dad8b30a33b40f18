// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// TForm2 (module kodpin): the small modal dialog that asks for the
// transmitter's four-character access code during the handshake.
//
// A new dialog is made for every handshake, so the field always starts at
// "XXXX". The field shows bullets: the code is a secret. "Anuluj", Esc and
// the caption's close button cancel whatever the field holds; "OK" pressed
// on a short entry says under the buttons that the code has four characters.

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class TMaskEdit;

class TForm2 : public QDialog {
public:
    explicit TForm2(QWidget* parent = nullptr);
    // Wipes the entry it holds.
    ~TForm2() override;

    // After the dialog has closed: the entry (four single-byte characters,
    // empty positions taken as spaces) after "OK", "****" after "Anuluj" or
    // any other way of closing it.
    const std::string& AccessCode() const noexcept { return accessCode_; }

    // Shows a new dialog over `parent`, modally, and returns its AccessCode().
    static std::string Ask(QWidget* parent);

    TMaskEdit* MaskEdit1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    // The one-line hint for an entry that is too short; hidden until then.
    QLabel* HintLabel = nullptr;

    void Button1Click();
    void Button2Click();

    // Closing by the caption's button cancels, as "Anuluj" does.
    void reject() override;

protected:
    // Enter presses "OK" from the field even when the field is incomplete.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // "OK" pressed on an entry the user has left short, other than by
    // Enter: refused, with the hint shown and the focus back in the field.
    bool refusesShortEntry();
    void showHint();
    // Once the entry has been taken: the field no longer holds it.
    void forgetEntry();

    std::string accessCode_;
    bool enterPressed_ = false;
};
