#pragma once

#include "platform/gdi/DeviceContext.h"

// Keeps a device context's whole state for a scope: whatever is selected, set or transformed inside it
// (pens, brushes, fonts, colours, modes, alignment, the mapping and world transform, the clip, the
// current position) is as before once the scope ends, however it ends. Savers nest.
class DcStateSaver {
public:
    explicit DcStateSaver(DeviceContext& dc) : m_dc(dc) { m_dc.SaveState(); }
    ~DcStateSaver() { m_dc.RestoreState(); }
    DcStateSaver(const DcStateSaver&) = delete;
    DcStateSaver& operator=(const DcStateSaver&) = delete;

private:
    DeviceContext& m_dc;
};
