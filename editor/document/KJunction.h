#pragma once

#include "editor/document/drawobj.h"

#include <QLatin1String>

// The dot drawn where wires are meant to be connected. It holds nothing but its place, the centre of its
// box; the netlist joins two wires that both pass through that centre.
class KJunction : public CDrawObj {
public:
    static constexpr QLatin1String kTag{"<junction>"};
    // Half the side of the box about the centre.
    static constexpr int kHalfSize = 20;

    // An empty box.
    KJunction();
    // The box of kHalfSize about the point.
    explicit KJunction(Point centre);

    // Reads the record after its tag line: the centre's x and y, clamped like every coordinate read.
    // Null when the record lost a line.
    static KJunction* FromTokens(IStringDocRead& reader);
    bool WriteToString(IStringDocWrite& writer) override;

    // No handles: a junction is moved, never sized.
    int GetHandleCount() const override;
    // The selection shows as the dot's colour.
    void DrawTracker(DeviceContext* dc, TrackerState state) override;
    // A filled dot, red when selected, in the context's pen.
    void Draw(DeviceContext* dc) override;
};
