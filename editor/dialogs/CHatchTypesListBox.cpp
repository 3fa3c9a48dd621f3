/*
 * Fills a list with textless entries and paints each from its row number alone, over the outline
 * and background that KPictureListDelegate has already drawn. Sorting or inserting rows would
 * therefore change which hatch type an entry means.
 */
#include "editor/dialogs/CHatchTypesListBox.h"

#include "editor/dialogs/CTypCaryListBox.h"
#include "platform/gdi/PainterDc.h"

namespace {

class HatchTypeDelegate final : public KPictureListDelegate {
public:
    using KPictureListDelegate::KPictureListDelegate;

protected:
    void DrawPicture(PainterDc& dc, const Rect&, const Rect& inner, const QModelIndex& index) const override
    {
        // The hatch types of the shapes are the brush hatches in the same order.
        dc.SetBackgroundMode(BackgroundMode::Transparent);
        // Row 2 is painted with the HatchStyle whose value is 2. The transparent mode lets the
        // cyan or white background show between the hatch lines.
        dc.FillRect(inner, Brush::HatchBrush(static_cast<HatchStyle>(index.row()), Rgb(0, 0, 0)));
    }
};

} // namespace

CHatchTypesListBox::CHatchTypesListBox(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("hatchTypes"));
    // The list does not take ownership of a delegate, so the delegate is made its child and is
    // deleted with it.
    setItemDelegate(new HatchTypeDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (int type = 0; type < kHatchTypes; ++type) {
        auto* entry = new QListWidgetItem(this);
        entry->setSizeHint(QSize(0, CTypCaryListBox::kItemHeight));
    }
}
