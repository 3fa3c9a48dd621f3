#pragma once

#include "platform/widgets/SizingBar.h"

// The part property bar that every library window shares, docked at the right of the main frame. The
// property list of the selected element arrives with the property bar's own work; until then it is empty.
class KPropsBar : public SizingBar {
public:
    explicit KPropsBar(QWidget* parent = nullptr);
};
