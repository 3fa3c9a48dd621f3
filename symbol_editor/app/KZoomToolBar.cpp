/*
 * Puts a zoom box into its toolbar slot and steps its selection by list index. Until Create
 * succeeds, or once Qt has destroyed the box and so emptied the QPointer, the zoom methods do
 * nothing or return 0.
 */
#include "symbol_editor/app/KZoomToolBar.h"

#include "platform/framework/MainFrame.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/resources/TovalisResources.h"

#include <QLayout>

// The leading blank gives all entries the same length of five characters.
QStringList KZoomToolBar::Entries()
{
    return {QStringLiteral(" 100%"), QStringLiteral(" 200%"), QStringLiteral(" 400%"), QStringLiteral(" 800%"),
            QStringLiteral("1000%")};
}

bool KZoomToolBar::Create(MainFrame& frame)
{
    m_toolBar = frame.AddToolBar(tovres::ToolBar());
    QWidget* slot = frame.GetToolBarSlot(tovcmd::kZoomBox);
    if (!m_toolBar || !slot || !slot->layout())
        return false;
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_zoomBox = new ZoomBox(Entries(), slot);
    // Nothing is selected until a library window shows its zoom.
    m_zoomBox->setCurrentIndex(-1);
    slot->layout()->addWidget(m_zoomBox);
    // The handler keeps a reference to the frame, which must therefore outlive the box.
    m_zoomBox->SetOnChosen([&frame] { frame.SendCommand(tovcmd::kZoomBox); });
    return true;
}

void KZoomToolBar::SetZoom(int percent)
{
    if (!m_zoomBox)
        return;
    const int index = m_zoomBox->FindZoom(percent);
    if (index < 0)
        return;
    m_zoomBox->setEnabled(true);
    m_zoomBox->setCurrentIndex(index);
}

int KZoomToolBar::ZoomIn()
{
    if (!m_zoomBox)
        return 0;
    const int current = m_zoomBox->currentIndex();
    // From " 200%" at index 1 this selects index 2, " 400%"; from "1000%" at index 4 it asks for
    // 5, which Select refuses with 0.
    return Select(current < 0 ? 0 : current + 1);
}

int KZoomToolBar::ZoomOut()
{
    if (!m_zoomBox)
        return 0;
    const int current = m_zoomBox->currentIndex();
    return Select(current < 0 ? m_zoomBox->count() - 1 : current - 1);
}

// Callers have checked that the box exists.
int KZoomToolBar::Select(int index)
{
    if (index < 0 || index >= m_zoomBox->count())
        return 0;
    m_zoomBox->setCurrentIndex(index);
    return GetCurZoom();
}

int KZoomToolBar::GetCurZoom() const
{
    return m_zoomBox ? m_zoomBox->GetCurZoom() : 0;
}
