#pragma once

// Shows the wait cursor while it lives. Only a GUI application has a cursor to change; elsewhere it
// does nothing.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_active;
};
