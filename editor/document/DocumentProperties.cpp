/*
 * Lets a sheet edit a copy of the document's properties and, once it is confirmed, takes over the
 * values that differ. CopyChanged reports each difference, and one flag gathers them, so page
 * setup and the changed mark follow only a real change. The raster step, the author and the fonts
 * are also saved outside the document when they differ.
 */
#include "editor/document/DocumentProperties.h"

#include "common/ValueText.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"

#include <cmath>

namespace {

// Copies the value when it differs and says whether it did.
template <typename T>
bool CopyChanged(T& target, const T& value)
{
    if (target == value)
        return false;
    target = value;
    return true;
}

} // namespace

bool CDrawDoc::EditProperties(IDocumentPropertiesSheet& sheet)
{
    DocumentProperties values;
    // The step is kept in tenths of the shown unit: 25 is shown as 2.5.
    values.rasterText = Double2String(m_rasterStep / 10.0);
    values.showTypes = m_bShowTypes;
    values.showValues = m_bShowValues;
    values.summary = m_summary;
    values.printFrame = m_bPrintFrame;
    values.printTitleBlock = m_bPrintTitleBlock;
    values.printScale = m_zoomPrint;
    values.pagesAcross = m_pagesAcross;
    values.pagesDown = m_pagesDown;
    values.landscape = m_bLandscape;
    values.marginLeft = m_rectMargins.left;
    values.marginRight = m_rectMargins.right;
    values.marginTop = m_rectMargins.top;
    values.marginBottom = m_rectMargins.bottom;
    for (int i = 0; i < KFontCollection::kCount; ++i)
        values.fonts[size_t(i)] = m_fonts.GetEfont(i);

    // The sheet worked on the copy, so a cancelled one leaves the document untouched.
    if (!sheet.Run(values))
        return false;

    bool changed = false;
    // Digits beyond the tenth are dropped: 2.57 gives 25.7 and then 25. A result below 1, above a
    // million or not a number keeps the old step, and the range is checked before the conversion
    // to int, which is undefined for values that do not fit.
    const double raster = std::trunc(String2Double(values.rasterText) * 10.0);
    const int rasterStep = raster >= 1.0 && raster <= 1e6 ? int(raster) : m_rasterStep;
    if (CopyChanged(m_rasterStep, rasterStep)) {
        WriteRasterStepSetting(m_rasterStep);
        changed = true;
    }
    // The |= evaluates its right side every time; a short-circuiting || would skip the copying
    // after the first change.
    changed |= CopyChanged(m_bShowTypes, values.showTypes);
    changed |= CopyChanged(m_bShowValues, values.showValues);
    // The author goes before the whole summary: copied afterwards it would already be equal, and
    // the setting would never be written.
    if (CopyChanged(m_summary.m_author, values.summary.m_author)) {
        WriteAuthorSetting(m_summary.m_author);
        changed = true;
    }
    changed |= CopyChanged(m_summary, values.summary);
    changed |= CopyChanged(m_bPrintFrame, values.printFrame);
    changed |= CopyChanged(m_bPrintTitleBlock, values.printTitleBlock);
    changed |= CopyChanged(m_zoomPrint, values.printScale);
    changed |= CopyChanged(m_pagesAcross, values.pagesAcross);
    changed |= CopyChanged(m_pagesDown, values.pagesDown);
    // The printer settings follow a changed orientation in UpdatePageSetup below.
    changed |= CopyChanged(m_bLandscape, values.landscape);
    changed |= CopyChanged(m_rectMargins.left, values.marginLeft);
    changed |= CopyChanged(m_rectMargins.right, values.marginRight);
    changed |= CopyChanged(m_rectMargins.top, values.marginTop);
    changed |= CopyChanged(m_rectMargins.bottom, values.marginBottom);
    bool fontsChanged = false;
    for (int i = 0; i < KFontCollection::kCount; ++i) {
        if (!(m_fonts.GetEfont(i) == values.fonts[size_t(i)])) {
            m_fonts.SetEfont(i, values.fonts[size_t(i)]);
            fontsChanged = true;
        }
    }
    // Done once after all fonts are in, and the extents last, because texts are measured with the
    // document's fonts.
    if (fontsChanged) {
        m_fonts.SaveFonts();
        m_fonts.SetupFonts();
        RecalcAllExtents();
        changed = true;
    }
    if (changed) {
        UpdatePageSetup();
        SetChanged(QStringLiteral("changed props of doc"));
    }
    // True means that the sheet was confirmed, even when nothing differed.
    return true;
}
