#include "editor/dialogs/EditorDialogs.h"

#include "editor/dialogs/KDlgElem.h"
#include "editor/dialogs/KDlgHr.h"
#include "editor/dialogs/KDlgImage.h"
#include "editor/dialogs/KDlgRozpiska.h"
#include "editor/dialogs/KDlgTr.h"
#include "editor/dialogs/KObjectSheet.h"

KEditorDialogs::KEditorDialogs(std::function<QWidget*()> parent) : m_parent(std::move(parent))
{
    m_previousObjectProperties = seam::objectProperties.Install(
        [this](ObjectPropertiesRequest& request) { return RunObjectSheet(request, m_parent()); });
    m_previousImageDialog =
        seam::imageDialog.Install([this](ImageDialogRequest& request) { return RunImageDialog(request, m_parent()); });
    m_previousSymbolDialog =
        seam::symbolDialog.Install([this](SymbolDialogRequest& request) { return RunSymbolDialog(request, m_parent()); });
    m_previousGateDialog =
        seam::gateDialog.Install([this](GateDialogRequest& request) { return RunGateDialog(request, m_parent()); });
    m_previousTransformerDialog = seam::transformerDialog.Install(
        [this](TransformerDialogRequest& request) { return RunTransformerDialog(request, m_parent()); });
    m_previousReportDialog = seam::reportDialog.Install(&RunReportDialog);
}

KEditorDialogs::~KEditorDialogs()
{
    seam::objectProperties.Install(std::move(m_previousObjectProperties));
    seam::imageDialog.Install(std::move(m_previousImageDialog));
    seam::symbolDialog.Install(std::move(m_previousSymbolDialog));
    seam::gateDialog.Install(std::move(m_previousGateDialog));
    seam::transformerDialog.Install(std::move(m_previousTransformerDialog));
    seam::reportDialog.Install(std::move(m_previousReportDialog));
}
