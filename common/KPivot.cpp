#include "KPivot.h"

#include <cmath>

namespace {

// cos and sin of k * 45 degrees, the diagonal ones as 1/sqrt(2).
constexpr double kDiagonal = 0.70710678118654752440;
constexpr double kCos[kTurnsCount] = {1, kDiagonal, 0, -kDiagonal, -1, -kDiagonal, 0, kDiagonal};
constexpr double kSin[kTurnsCount] = {0, kDiagonal, 1, kDiagonal, 0, -kDiagonal, -1, -kDiagonal};

int32_t Round(double v)
{
    return int32_t(std::lround(v));
}

} // namespace

KPivot::KPivot(Point centre, int turns, bool mirrorTopBottom, bool mirrorLeftRight)
    : m_centre(centre), m_turns(NormalizeTurns(turns)), m_mirrorTopBottom(mirrorTopBottom),
      m_mirrorLeftRight(mirrorLeftRight)
{
}

Point KPivot::PrevodBodu(Point point) const
{
    int32_t dx = point.x - m_centre.x;
    int32_t dy = point.y - m_centre.y;
    if (m_mirrorLeftRight)
        dx = -dx;
    if (m_mirrorTopBottom)
        dy = -dy;
    switch (m_turns) {
    // The right angles are exact; only the diagonals round.
    case 0: break;
    case 2: return {m_centre.x + dy, m_centre.y - dx};
    case 4: return {m_centre.x - dx, m_centre.y - dy};
    case 6: return {m_centre.x - dy, m_centre.y + dx};
    default: {
        // Counter-clockwise on a sheet whose y grows downwards.
        const double c = kCos[m_turns];
        const double s = kSin[m_turns];
        return {m_centre.x + Round(dx * c + dy * s), m_centre.y + Round(dy * c - dx * s)};
    }
    }
    return {m_centre.x + dx, m_centre.y + dy};
}

Rect TurnRect(const Rect& box, int turns)
{
    const int t = NormalizeTurns(turns);
    if (t != 2 && t != 6)
        return box;
    const int32_t w = box.Width();
    const int32_t h = box.Height();
    // Truncating both shifts toward zero makes the exchange its own inverse.
    const int32_t dx = (w - h) / 2;
    const int32_t dy = (h - w) / 2;
    const int32_t left = box.left + dx;
    const int32_t top = box.top + dy;
    return Rect(left, top, left + h, top + w);
}
