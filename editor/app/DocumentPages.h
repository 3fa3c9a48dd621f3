#pragma once

#include "editor/document/DocumentProperties.h"
#include "platform/widgets/TreePropertySheet.h"

#include <array>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

// The drawing's pages of the settings sheet. Each shows its part of the values and writes it back in
// Store(); the spin boxes' ranges are what the drawing accepts.

// Orientation, pages across and down, print scale, frame, title block and the margin corrections.
class CPrintPage : public PropertyPage {
public:
    explicit CPrintPage(const DocumentProperties& values);
    void Store(DocumentProperties& values) const;

    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    QSpinBox* m_pagesAcross = nullptr;
    QSpinBox* m_pagesDown = nullptr;
    QSpinBox* m_scale = nullptr;
    QCheckBox* m_frame = nullptr;
    QCheckBox* m_titleBlock = nullptr;
    QSpinBox* m_marginLeft = nullptr;
    QSpinBox* m_marginRight = nullptr;
    QSpinBox* m_marginBottom = nullptr;
    QSpinBox* m_marginTop = nullptr;
};

// The raster step and which labels the symbols show.
class CContentsPage : public PropertyPage {
public:
    explicit CContentsPage(const DocumentProperties& values);
    void Store(DocumentProperties& values) const;

    QDoubleSpinBox* m_raster = nullptr;
    QCheckBox* m_showTypes = nullptr;
    QCheckBox* m_showValues = nullptr;
};

// The ten texts of the title block's summary.
class CSummPage : public PropertyPage {
public:
    explicit CSummPage(const DocumentProperties& values);
    void Store(DocumentProperties& values) const;

    // In the summary's field order: author, keywords, subject, model, title, revision, date, index, sheet;
    // the description has its own many-line edit.
    std::array<QLineEdit*, 9> m_lines{};
    QPlainTextEdit* m_description = nullptr;
};

// The settings sheet with the drawing's pages behind the program's: what CDrawDoc::EditProperties runs.
class KDocumentPropertiesSheet : public IDocumentPropertiesSheet {
public:
    // The sheet holds its program pages; Run adds the drawing's, shows the start page and runs it.
    KDocumentPropertiesSheet(TreePropertySheet& sheet, int startPage) : m_sheet(sheet), m_startPage(startPage) {}
    bool Run(DocumentProperties& values) override;

private:
    TreePropertySheet& m_sheet;
    int m_startPage = 0;
};
