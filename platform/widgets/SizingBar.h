#pragma once

#include <QDockWidget>
#include <QSize>

class QSettings;

// A docking bar that keeps its sizes in the settings, in the section "<prefix>-SCBar-<id>": sizeHorzCX
// and sizeHorzCY while it is docked at the top or the bottom, sizeVertCX and sizeVertCY at the left or
// the right, sizeFloatCX and sizeFloatCY while it floats.
class SizingBar : public QDockWidget {
public:
    // Stored sizes outside 1..kMaxSize pixels are not taken.
    static constexpr int kMaxSize = 8192;

    SizingBar(int id, const QString& title, QWidget* parent = nullptr);

    int GetId() const { return m_id; }
    static QString StateSection(const QString& prefix, int id);

    // Reads the three sizes and gives the bar the one of its place now; docked, the main window it is
    // docked in resizes its dock area.
    void LoadState(const QString& prefix);
    // Writes the three sizes, the one of the bar's place taken from the bar as it is now when it is shown.
    void SaveState(const QString& prefix);

    QSize GetHorzSize() const { return m_horz; }
    QSize GetVertSize() const { return m_vert; }
    QSize GetFloatSize() const { return m_float; }

private:
    // The size kept for the bar's place now.
    QSize& SizeOfPlace();
    static QSize ReadSize(const QSettings& store, const QString& section, const char* name);

    int m_id = 0;
    QSize m_horz;
    QSize m_vert;
    QSize m_float;
};
