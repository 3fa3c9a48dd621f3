#pragma once

#include "editor/document/ObjectPropertiesSeam.h"

#include <QWidget>

class CHatchTypesListBox;
class KColorSwatch;
class QCheckBox;
class QSpinBox;

// The fill page of the object sheet: transparent, fill colour, hatching with its type, line width
// (1..50), spacing (10..500) and offsets (-50..50). Choosing a colour fills the shape; choosing a hatch
// type hatches it.
class CDlgObjProp : public QWidget {
public:
    explicit CDlgObjProp(QWidget* parent = nullptr);

    void Load(const FillPageValues& values);
    // False, with the field named to the user, when a number cannot be taken.
    bool Validate();
    void Store(FillPageValues& values) const;

    QCheckBox* Transparent() const { return m_transparent; }
    QCheckBox* Hatching() const { return m_hatching; }
    QSpinBox* LineWidth() const { return m_lineWidth; }
    QSpinBox* Spacing() const { return m_spacing; }
    CHatchTypesListBox* HatchTypes() const { return m_hatchtypes; }

private:
    void ChooseColor();

    CHatchTypesListBox* m_hatchtypes = nullptr;
    KColorSwatch* m_swatch = nullptr;
    QCheckBox* m_transparent = nullptr;
    QCheckBox* m_hatching = nullptr;
    QSpinBox* m_lineWidth = nullptr;
    QSpinBox* m_spacing = nullptr;
    QSpinBox* m_offsetX = nullptr;
    QSpinBox* m_offsetY = nullptr;
    int m_hatchType = 0;
};
