/*
 * Runs the settings sheet and applies its result. The pages edit their own copies, and no setting
 * is changed here unless the sheet ends with OK. The pages are then stored into the shared
 * settings, these are written out, and the logger and the side bar's trees follow.
 */
#include "editor/app/OptionsSheet.h"

#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "editor/app/DocumentPages.h"
#include "editor/app/OptionsPages.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "platform/framework/MessageBox.h"

bool RunOptionsSheet(CDrawDoc* activeDrawing, const QString& programFolder, const std::function<void()>& reloadTrees)
{
    EditorSettings& settings = GetEditorSettings();
    OptionsSheetValues values = ReadOptionsSheetValues();

    TreePropertySheet sheet(Translated("ids_dlg_settings"), [](const QString& key) { return Translated(key); });
    auto* paths = new KPDPathPage(settings.m_npdLibrary);
    auto* control = new KDlgControl(settings);
    auto* copying = new KDlgCopying(settings);
    auto* others = new KDlgPdEditor(settings, values.m_pdEditorViewSize, programFolder);
    auto* service = new KDlgService;
    service->SetLogLevel(KLogger::GetLogWriteLevel());
    for (PropertyPage* page : std::initializer_list<PropertyPage*>{paths, control, copying, others, service})
        sheet.AddPage(page);

    bool ok = false;
    if (activeDrawing) {
        // The drawing runs the same sheet through this wrapper, so the pages above are read back
        // alike in both cases.
        KDocumentPropertiesSheet drawingSheet(sheet, values.m_currentIndex);
        ok = activeDrawing->EditProperties(drawingSheet);
    } else {
        sheet.SetActivePage(values.m_currentIndex);
        ok = RunModalDialog(sheet) == QDialog::Accepted;
    }
    if (!ok)
        return false;

    values.m_currentIndex = sheet.GetActiveIndex();
    // Compared before the assignment below, which would make the two equal.
    const bool libraryChanged = paths->GetFolder() != settings.m_npdLibrary;
    if (libraryChanged)
        settings.m_npdLibrary = paths->GetFolder();
    control->Store(settings);
    copying->Store(settings);
    others->Store(settings, values.m_pdEditorViewSize);
    values.m_logWriteLevel = service->GetLogLevel();
    WriteOptionsSheet(settings, values, libraryChanged);
    KLogger::SetLogWriteLevel(values.m_logWriteLevel);
    // After the write, so that the reload finds the new folder already set.
    if (libraryChanged && reloadTrees)
        reloadTrees();
    return true;
}
