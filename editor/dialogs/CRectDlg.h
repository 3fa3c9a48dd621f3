#pragma once

#include "editor/document/ObjectPropertiesSeam.h"

#include <QWidget>

class CTypCaryListBox;
class KColorSwatch;
class QSpinBox;

// The border page of the object sheet: line width (0..100, 0 is no line), line colour and line type.
class CRectDlg : public QWidget {
public:
    static constexpr int kMaxWidth = 100;

    explicit CRectDlg(QWidget* parent = nullptr);

    void Load(const BorderPageValues& values);
    // False, with the field named to the user, when the width cannot be taken.
    bool Validate();
    void Store(BorderPageValues& values) const;

    CTypCaryListBox* LineTypes() const { return m_typycary; }
    QSpinBox* Width() const { return m_width; }

private:
    void ChooseColor();

    CTypCaryListBox* m_typycary = nullptr;
    QSpinBox* m_width = nullptr;
    KColorSwatch* m_swatch = nullptr;
    int m_lineType = 0;
    BorderListMode m_listMode = BorderListMode::PenStyles;
};
