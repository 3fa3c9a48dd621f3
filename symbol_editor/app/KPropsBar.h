#pragma once

#include "platform/widgets/SizingBar.h"

class CPropertyList;
class CTovalisDoc;
class KGEAncestor;

// The part property bar that every library window shares, docked at the right of the main frame: the
// property list of the one selected element of a part, filling the bar but for 2 pixels at its top and
// bottom. An edit in the list changes the element, marks its document modified and repaints the
// document's views.
class KPropsBar : public SizingBar {
public:
    explicit KPropsBar(QWidget* parent = nullptr);

    // The rows of the element of the document's part; the bar points at both until Clear or the next
    // ShowProperties.
    void ShowProperties(KGEAncestor& element, CTovalisDoc& owner);
    // No rows, and no element or document pointed at.
    void Clear();

    CPropertyList& GetPropertyList() const { return *m_list; }
    const KGEAncestor* GetElement() const { return m_element; }
    const CTovalisDoc* GetOwner() const { return m_owner; }

private:
    void OnPropertyChanged();

    CPropertyList* m_list;
    KGEAncestor* m_element = nullptr;
    CTovalisDoc* m_owner = nullptr;
};
