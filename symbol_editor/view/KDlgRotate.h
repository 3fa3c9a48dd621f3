#pragma once

#include "platform/geometry/Geometry.h"

#include <QDialog>

class QSpinBox;

// The rotate dialog: an angle in degrees (-359..359) and the centre to turn about in canvas units
// (-1000..1000 each), all 0 at first. Its spin boxes keep the values within their ranges.
class KDlgRotate : public QDialog {
public:
    static constexpr int kMaxAngle = 359;
    static constexpr int kMaxCentre = 1000;

    explicit KDlgRotate(QWidget* parent = nullptr);

    int GetAngle() const;
    void SetAngle(int angle);
    Point GetCentre() const;
    void SetCentre(Point centre);

private:
    QSpinBox* m_angle = nullptr;
    QSpinBox* m_x = nullptr;
    QSpinBox* m_y = nullptr;
};
