#pragma once

#include "platform/widgets/SizingBar.h"

class KDlgIcProps;

// The IC property bar that every library window shares, docked at the right of the main frame above the
// part property bar. It holds the IC properties dialog, scrolled when the bar is lower than the dialog.
class KIcPropsBar : public SizingBar {
public:
    explicit KIcPropsBar(QWidget* parent = nullptr);

    KDlgIcProps* GetDialog() const { return m_dialog; }

private:
    KDlgIcProps* m_dialog = nullptr;
};
