#pragma once

#include <QDockWidget>

// The library bar of one library window, docked at the left of its window: the library's groups and the
// items of the selected group arrive with the library bar's own work; until then it is empty. Its size is
// not kept.
class KElemsBar : public QDockWidget {
public:
    explicit KElemsBar(QWidget* parent = nullptr);
};
