/*
 * Keeps three sizes for a dock bar, one each for horizontal docking, vertical docking and
 * floating, and stores them in the settings under a section made from a prefix and the bar's id.
 * SizeOfPlace() picks the one for the bar's present place, both for applying a loaded size and for
 * recording the current one. LoadState() therefore needs the bar to be in its place already.
 */
#include "SizingBar.h"

#include "platform/framework/SettingsStore.h"

#include <QMainWindow>
#include <QSettings>

SizingBar::SizingBar(int id, const QString& title, QWidget* parent)
    : QDockWidget(title, parent)
    , m_id(id)
{
    // QMainWindow identifies docks by object name when it saves and restores its layout, so ids
    // must be unique within a window.
    setObjectName(QStringLiteral("Bar%1").arg(id));
}

QString SizingBar::StateSection(const QString& prefix, int id)
{
    return QStringLiteral("%1-SCBar-%2").arg(prefix).arg(id);
}

QSize SizingBar::ReadSize(const QSettings& store, const QString& section, const char* name)
{
    const auto read = [&](const char* axis) {
        bool ok = false;
        const int value = store.value(section + QLatin1Char('/') + QLatin1String(name) + QLatin1String(axis)).toInt(&ok);
        // Missing, non-numeric and out-of-range values become -1, and one bad axis makes the whole
        // size invalid.
        return ok && value >= 1 && value <= kMaxSize ? value : -1;
    };
    const QSize size(read("CX"), read("CY"));
    return size.isValid() ? size : QSize();
}

QSize& SizingBar::SizeOfPlace()
{
    if (isFloating())
        return m_float;
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    const Qt::DockWidgetArea area = window ? window->dockWidgetArea(this) : Qt::NoDockWidgetArea;
    // Without a main window or a dock area, the bar counts as vertical.
    return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea ? m_horz : m_vert;
}

void SizingBar::LoadState(const QString& prefix)
{
    const QString section = StateSection(prefix, m_id);
    const QSettings store = SettingsStore();
    m_horz = ReadSize(store, section, "sizeHorz");
    m_vert = ReadSize(store, section, "sizeVert");
    m_float = ReadSize(store, section, "sizeFloat");
    const QSize size = SizeOfPlace();
    if (!size.isValid())
        return;
    if (isFloating()) {
        resize(size);
        return;
    }
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    if (!window)
        return;
    const Qt::DockWidgetArea area = window->dockWidgetArea(this);
    // Only the extent across the dock area is restored: height at top or bottom, width at the
    // sides.
    if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
        window->resizeDocks({this}, {size.height()}, Qt::Vertical);
    else
        window->resizeDocks({this}, {size.width()}, Qt::Horizontal);
}

void SizingBar::SaveState(const QString& prefix)
{
    // A hidden bar's size says nothing of the size it had where it was last shown.
    if (isVisible())
        SizeOfPlace() = size();
    QSettings store = SettingsStore();
    store.beginGroup(StateSection(prefix, m_id));
    const auto write = [&store](const char* name, const QSize& kept) {
        // A size never known is not written, so any stored earlier stays.
        if (!kept.isValid())
            return;
        store.setValue(QLatin1String(name) + QLatin1String("CX"), kept.width());
        store.setValue(QLatin1String(name) + QLatin1String("CY"), kept.height());
    };
    write("sizeHorz", m_horz);
    write("sizeVert", m_vert);
    write("sizeFloat", m_float);
    store.endGroup();
}
