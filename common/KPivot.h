#pragma once

#include "platform/geometry/Geometry.h"

// Turns are 45-degree steps counter-clockwise as seen on the sheet (y grows downwards): 0..7 mean 0, 45,
// 90, 135, 180, -135, -90 and -45 degrees.
inline constexpr int kTurnsCount = 8;
// Any number of turns brought into 0..7.
constexpr int NormalizeTurns(int turns)
{
    return ((turns % kTurnsCount) + kTurnsCount) % kTurnsCount;
}

// The transform of a symbol about its centre: the unturned, unmirrored symbol's point is first mirrored
// (top-bottom about the horizontal line through the centre, left-right about the vertical one) and then
// turned. Everything that must lie on what a part draws (outlets, built-in bodies, the part's own
// drawing) goes through this one transform.
class KPivot {
public:
    KPivot() = default;
    KPivot(Point centre, int turns, bool mirrorTopBottom, bool mirrorLeftRight);

    Point PrevodBodu(Point point) const;
    bool IsIdentity() const { return m_turns == 0 && !m_mirrorTopBottom && !m_mirrorLeftRight; }

    Point GetCentre() const { return m_centre; }
    int GetTurns() const { return m_turns; }
    bool GetMirrorTopBottom() const { return m_mirrorTopBottom; }
    bool GetMirrorLeftRight() const { return m_mirrorLeftRight; }

private:
    Point m_centre;
    int m_turns = 0;
    bool m_mirrorTopBottom = false;
    bool m_mirrorLeftRight = false;
};

// The box of a turned text: at turns 2 and 6 its width and height are exchanged about the centre, every
// other turn keeps it. Applying it twice with the same turns (or with a turn and its opposite) gives the
// box back exactly, so a measured text never drifts.
Rect TurnRect(const Rect& box, int turns);
