#pragma once

#include "platform/widgets/SizingBar.h"

// The IC property bar that every library window shares, docked at the right of the main frame above the
// part property bar. It holds the IC properties dialog; the dialog's pages arrive with the IC
// descriptions, until then it is empty.
class KIcPropsBar : public SizingBar {
public:
    explicit KIcPropsBar(QWidget* parent = nullptr);

    QWidget* GetDialog() const { return m_dialog; }

private:
    QWidget* m_dialog = nullptr;
};
