#pragma once

#include <QListWidget>

// The fill page's list of the six hatch types, each shown as a patch of its hatch; row n is hatch type n.
class CHatchTypesListBox : public QListWidget {
public:
    static constexpr int kHatchTypes = 6;

    explicit CHatchTypesListBox(QWidget* parent = nullptr);
};
