/*
 * Offers a list of zoom percentages and reads each number back out of the entry's text.
 */
#include "ZoomBox.h"

ZoomBox::ZoomBox(const QStringList& entries, QWidget* parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("zoomBox"));
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(static_cast<int>(entries.size()));
    addItems(entries);
    // Qt emits activated only for the user's choice, even of the entry selected already.
    connect(this, &QComboBox::activated, this, [this] {
        if (m_chosen)
            m_chosen();
    });
}

int ZoomBox::ZoomOfEntry(int index) const
{
    QString text = itemText(index);
    if (text.isEmpty())
        return 0;
    text.chop(1);
    return text.trimmed().toInt();
}

int ZoomBox::GetCurZoom() const
{
    return currentIndex() < 0 ? 0 : ZoomOfEntry(currentIndex());
}

int ZoomBox::FindZoom(int percent) const
{
    // ZoomOfEntry gives 0 for an unreadable entry, so a search for 0 would find that one.
    if (percent <= 0)
        return -1;
    for (int i = 0; i < count(); ++i) {
        if (ZoomOfEntry(i) == percent)
            return i;
    }
    return -1;
}
