/*
 * Connects the editor's dialog requests to real dialogs for as long as a KEditorDialogs object
 * lives. The constructor installs a handler in each seam and keeps the one it replaces; the
 * destructor puts those back. A request then runs its dialog, which writes the result into the
 * same request object.
 */
#include "editor/dialogs/EditorDialogs.h"

#include "common/CNewText.h"
#include "editor/dialogs/KDlgElem.h"
#include "editor/dialogs/KDlgHr.h"
#include "editor/dialogs/KDlgImage.h"
#include "editor/dialogs/KDlgRozpiska.h"
#include "editor/dialogs/KDlgTr.h"
#include "editor/dialogs/KObjectSheet.h"
#include "platform/framework/MessageBox.h"

namespace {

// The text dialog stands on its own, over no window.
bool RunTextDialog(TextDialogRequest& request)
{
    CNewText dialog(request.text, request.label);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    // The text is written only on OK, so a cancelled dialog leaves the request as it was.
    request.text = dialog.GetText();
    return true;
}

} // namespace

KEditorDialogs::KEditorDialogs(std::function<QWidget*()> parent) : m_parent(std::move(parent))
{
    // The handler captures this and calls m_parent for each request, so the parent window is
    // looked up when the dialog opens, not when the handler is installed.
    m_previousObjectProperties = seam::objectProperties.Install(
        [this](ObjectPropertiesRequest& request) { return RunObjectSheet(request, m_parent()); });
    m_previousImageDialog =
        seam::imageDialog.Install([this](ImageDialogRequest& request) { return RunImageDialog(request, m_parent()); });
    m_previousSymbolDialog =
        seam::symbolDialog.Install([this](SymbolDialogRequest& request) { return RunSymbolDialog(request, m_parent()); });
    m_previousTextDialog = seam::textDialog.Install(&RunTextDialog);
    m_previousGateDialog =
        seam::gateDialog.Install([this](GateDialogRequest& request) { return RunGateDialog(request, m_parent()); });
    m_previousTransformerDialog = seam::transformerDialog.Install(
        [this](TransformerDialogRequest& request) { return RunTransformerDialog(request, m_parent()); });
    m_previousReportDialog = seam::reportDialog.Install(&RunReportDialog);
}

KEditorDialogs::~KEditorDialogs()
{
    // Objects that overlap must be destroyed in reverse order: if B was made after A, B holds A's
    // handlers and puts them back, which is right only while A still exists.
    seam::objectProperties.Install(std::move(m_previousObjectProperties));
    seam::imageDialog.Install(std::move(m_previousImageDialog));
    seam::symbolDialog.Install(std::move(m_previousSymbolDialog));
    seam::textDialog.Install(std::move(m_previousTextDialog));
    seam::gateDialog.Install(std::move(m_previousGateDialog));
    seam::transformerDialog.Install(std::move(m_previousTransformerDialog));
    seam::reportDialog.Install(std::move(m_previousReportDialog));
}
