/*
 * Lays out a corner, two rulers and a view in a two-by-two grid, with all stretch going to the
 * view's cell. Calibration and geometry are passed unchanged to both rulers, each of which picks
 * the coordinates of its own direction. The view reaches its frame through Of(), which relies on
 * the parent that the grid layout gives it.
 */
#include "platform/widgets/RulerFrame.h"

#include "platform/widgets/Ruler.h"

#include <QAbstractScrollArea>
#include <QGridLayout>
#include <QPalette>

RulerFrame::RulerFrame(QWidget* parent) : QWidget(parent)
{
    m_horizontal = new Ruler(Qt::Horizontal, this);
    m_vertical = new Ruler(Qt::Vertical, this);
    m_corner = new QWidget(this);
    m_corner->setAutoFillBackground(true);
    QPalette palette = m_corner->palette();
    palette.setColor(QPalette::Window, QColor(224, 224, 224));
    m_corner->setPalette(palette);
    // Fixed to the rulers' thicknesses as they are now; a later font change does not resize it.
    m_corner->setFixedSize(m_vertical->Thickness(), m_horizontal->Thickness());

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_corner, 0, 0);
    grid->addWidget(m_horizontal, 0, 1);
    grid->addWidget(m_vertical, 1, 0);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
}

void RulerFrame::SetView(QWidget* view)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    // Setting the same view again must not delete it. Null removes and deletes the current view.
    if (m_view && m_view != view) {
        grid->removeWidget(m_view);
        delete m_view;
    }
    m_view = view;
    QWidget* client = view;
    if (view) {
        grid->addWidget(view, 1, 1);
        // A scroll area's viewport is inset by its frame, so its pixel 0 differs from that of the
        // area itself.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(view))
            client = area->viewport();
    }
    m_horizontal->SetClient(client);
    m_vertical->SetClient(client);
}

void RulerFrame::SetCalibration(int unitsPerInch)
{
    m_horizontal->SetCalibration(unitsPerInch);
    m_vertical->SetCalibration(unitsPerInch);
}

void RulerFrame::Update(const Rect& drawingDoc, const Rect& drawingClient, int zoomPercent, Point origin)
{
    m_horizontal->Update(drawingDoc, drawingClient, zoomPercent, origin);
    m_vertical->Update(drawingDoc, drawingClient, zoomPercent, origin);
}

RulerFrame* RulerFrame::Of(const QWidget* view)
{
    if (!view)
        return nullptr;
    auto* frame = dynamic_cast<RulerFrame*>(view->parentWidget());
    // Being a child of the frame is not enough: the rulers and the corner are children too, and
    // get nullptr.
    return frame && frame->GetView() == view ? frame : nullptr;
}
