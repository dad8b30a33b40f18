// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The modal answerer of the settings-file tests: file dialogs answered as
// planned and recorded as seen, questions answered as planned.

#include "modal_answerer.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <deque>
#include <vector>

namespace kn330::testing {

// Answers every modal window while it lives: message boxes with OK (their
// texts recorded), file dialogs with the next planned answer (what the
// dialog looked like recorded). A dialog without a planned answer is
// cancelled, so an unexpected one cannot hang a test.
class ModalAnswers : public kn330::testing::ModalAnswerer {
public:
    struct DialogSeen {
        QString name;
        QStringList filters;
        QString defaultSuffix;
        QString directory;
        QStringList selected;
        QFileDialog::AcceptMode mode;
    };

    ModalAnswers()
    {
        policy.fileDialog = [this](QFileDialog& d) { answer(d); };
        policy.watch = [this](QWidget& w) { answerQuestion(w); };
    }

    // The next file dialog confirms `path` (typed as it stands); an empty
    // path cancels it.
    void planFile(const QString& path) { plans_.push_back(path); }
    // The next question (a box with "Tak" and "Nie") gets "Tak" or "Nie";
    // without a plan, a question is closed as Escape would ("Nie", or
    // "Anuluj" where the box has it).
    void planAnswer(bool yes) { answers_.push_back(yes ? QMessageBox::Yes : QMessageBox::No); }
    // The same with any of the box's buttons ("Anuluj": Cancel).
    void planButton(QMessageBox::StandardButton button) { answers_.push_back(button); }

    std::vector<DialogSeen> dialogs;
    int questions = 0;
    QStringList questionTexts; // in order

private:
    void answer(QFileDialog& dialog)
    {
        dialogs.push_back({dialog.objectName(), dialog.nameFilters(), dialog.defaultSuffix(),
                           dialog.directory().absolutePath(), dialog.selectedFiles(),
                           dialog.acceptMode()});
        const QString plan = plans_.empty() ? QString() : plans_.front();
        if (!plans_.empty())
            plans_.pop_front();
        if (plan.isEmpty()) {
            dialog.reject();
            return;
        }
        // selectFile() drops the files selected in the list (they would win
        // over the typed name) but leaves a name field that has the focus
        // alone, so the name is typed as well.
        dialog.selectFile(plan);
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        if (!name)
            qFatal("the file dialog has no name field");
        name->setText(plan);
        static_cast<QDialog&>(dialog).accept(); // QFileDialog::accept, which checks the name
    }

    void answerQuestion(QWidget& window)
    {
        auto* box = qobject_cast<QMessageBox*>(&window);
        if (box == nullptr || box->button(QMessageBox::Yes) == nullptr)
            return;
        ++questions;
        questionTexts << box->text();
        QAbstractButton* chosen = box->escapeButton();
        if (!answers_.empty()) {
            chosen = box->button(answers_.front());
            answers_.pop_front();
        }
        if (chosen == nullptr)
            qFatal("the question has no such button");
        // The answerer then closes the box; the click decides.
        chosen->click();
    }

    std::deque<QString> plans_;
    std::deque<QMessageBox::StandardButton> answers_;
};

} // namespace kn330::testing
