#pragma once

#include "editor/document/ObjectPropertiesSeam.h"

#include <QDialog>

class CDlgObjProp;
class CRectDlg;
class KDlgObjText;
class QTabWidget;

// The object property sheet: the border page always, the fill and text pages when the request asks for
// them, without an Apply button. OK takes the pages only when every value is within its range.
class KObjectSheet : public QDialog {
public:
    explicit KObjectSheet(const ObjectPropertiesRequest& request, QWidget* parent = nullptr);

    // The pages' values into the request.
    void Store(ObjectPropertiesRequest& request) const;

    QTabWidget* Tabs() const { return m_tabs; }
    CRectDlg* BorderPage() const { return m_border; }
    // Null when not shown.
    CDlgObjProp* FillPage() const { return m_fill; }
    KDlgObjText* TextPage() const { return m_text; }

    void accept() override;

private:
    QTabWidget* m_tabs = nullptr;
    CRectDlg* m_border = nullptr;
    CDlgObjProp* m_fill = nullptr;
    KDlgObjText* m_text = nullptr;
};

// The sheet over the request through the modal-dialog seam; true, with the values in the request, on OK.
bool RunObjectSheet(ObjectPropertiesRequest& request, QWidget* parent);
