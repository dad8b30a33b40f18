// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// TForm2 (module kodpin): the small modal dialog that asks for the
// transmitter's four-character access code during the handshake.
//
// A new dialog is made for every handshake, so the field always starts at
// "XXXX". The field shows bullets: the code is a secret.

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

    void Button1Click();
    void Button2Click();

    // Closing by the caption's button cancels, as "Anuluj" does.
    void reject() override;

protected:
    // Esc is bound to nothing in this dialog; Enter presses "OK" from the
    // field even when the field is incomplete.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A field the user has left incomplete cannot be left: a click on a
    // button is refused (the field itself beeps and takes the focus back).
    // Enter does not leave the field, so it is not refused.
    bool fieldKeepsFocus() const;
    // Once the entry has been taken: the field no longer holds it.
    void forgetEntry();

    std::string accessCode_;
    bool enterPressed_ = false;
};
