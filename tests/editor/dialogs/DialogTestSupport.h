#pragma once

#include "common/StringStorage.h"
#include "editor/dialogs/EditorDialogs.h"
#include "editor/dialogs/KDlgElem.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawobj.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QStringList>

#include <functional>

// Answers the modal-dialog seam with an action on the dialog, which it finds by type: the action
// presses OK or Cancel itself (through accept or reject, so the dialog's own checks run) and the dialog's
// result is the answer. A dialog of another type fails the test.
template <typename Dialog>
class ScopedDialogAction {
public:
    explicit ScopedDialogAction(std::function<void(Dialog&)> action)
        : m_answer(seam::modalDialog, [action = std::move(action)](QDialog& dialog) {
              auto* typed = dynamic_cast<Dialog*>(&dialog);
              EXPECT_NE(typed, nullptr) << "another dialog: " << dialog.metaObject()->className();
              if (!typed)
                  return int(QDialog::Rejected);
              action(*typed);
              return dialog.result();
          })
    {
    }
    size_t Count() const { return m_answer.Calls().size(); }

private:
    testsupport::ScopedSeamAnswer<int(QDialog&)> m_answer;
};

// The whole text of the drawing, to compare its states.
inline QString DocumentText(CDrawDoc& doc)
{
    KStringStringWrite writer;
    doc.StoreToStorage(writer);
    return writer.GetString();
}

// A built-in symbol's properties with the editor's dialogs installed: its own dialog by the action, then
// the symbol dialog (without Save) by OK or Cancel. Gives the dialogs that came, in order: "own",
// "symbol".
template <typename Own>
QStringList EditWithSymbolDialog(CDrawObj& symbol, std::function<void(Own&)> own, bool symbolOk)
{
    QStringList shown;
    const KEditorDialogs dialogs([] { return nullptr; });
    testsupport::ScopedSeamAnswer answer(seam::modalDialog, [&](QDialog& dialog) {
        if (auto* first = dynamic_cast<Own*>(&dialog)) {
            own(*first);
            shown << "own";
        } else if (auto* elem = dynamic_cast<KDlgElem*>(&dialog)) {
            EXPECT_TRUE(elem->SaveButton()->isHidden());
            symbolOk ? elem->accept() : elem->reject();
            shown << "symbol";
        } else {
            ADD_FAILURE() << "another dialog: " << dialog.metaObject()->className();
        }
        return dialog.result();
    });
    symbol.OnEditProperties();
    return shown;
}
