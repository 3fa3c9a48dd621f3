#pragma once

#include "platform/geometry/Color.h"

#include <QWidget>

// The small field beside a page's colour button that shows the colour chosen: a black outline filled
// with the colour one pixel inside it.
class KColorSwatch : public QWidget {
public:
    explicit KColorSwatch(QWidget* parent = nullptr);

    ColorRef GetColor() const { return m_color; }
    void SetColor(ColorRef color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef m_color = 0;
};
