#pragma once

// The wire ends that lie on a symbol's outlets when a drag begins and follow the symbol while it moves.
// Every symbol carries this part; it holds nothing until symbols and wires are connected.
class KWires {
public:
    KWires() = default;
    virtual ~KWires() = default;
    KWires(const KWires&) = delete;
    KWires& operator=(const KWires&) = delete;
};
