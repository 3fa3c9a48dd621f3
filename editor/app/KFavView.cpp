/*
 * Shows the favourites as a flat sorted list and makes a chosen one current. The items hold only
 * the application's id for a favourite; its path is fetched from the application when it is
 * chosen. The constructor lists what exists, and later additions and removals are matched by the
 * same id.
 */
#include "editor/app/KFavView.h"

#include "common/KFavourites.h"
#include "common/KLogger.h"
#include "editor/app/KTreeCtrl.h"
#include "editor/app/drawapp.h"
#include "editor/document/SelectedSymbol.h"

#include <QPalette>
#include <QSignalBlocker>
#include <QRegularExpression>
#include <QVBoxLayout>

KFavView::KFavView(CMainFrame& frame, QWidget* parent)
    : KElementsContainer(frame, false, parent)
{
    setObjectName(QStringLiteral("favouritesPane"));
    QPalette background = palette();
    background.setColor(QPalette::Window, ToQColor(kBackground));
    setPalette(background);
    // A child widget does not fill its background by itself, so without this the palette's colour
    // would not show.
    setAutoFillBackground(true);

    m_tree = new KTreeCtrl(this, kFavouritesTreeId, true);
    m_tree->setObjectName(QStringLiteral("favouritesTree"));
    m_tree->setRootIsDecorated(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->addWidget(m_tree);
    m_tree->SetChoiceHandler([this](QTreeWidgetItem* item) { OnSelchangedFavourites(item); });
    m_tree->SetBeginDragHandler([this] { OnBeginDrag(*m_tree); });

    if (const CDrawApp* app = CDrawApp::GetApp()) {
        for (const KFavourites::Entry& entry : app->GetFavourites().GetList())
            AddFavouriteItem(entry.id, entry.path);
    }
}

void KFavView::AddFavouriteItem(int id, const QString& path)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // Takes the part after the last separator of either kind and cuts it at its last dot:
    // "x\a.b.c" is listed as "a.b". A name such as ".c" leaves no text and gets no item.
    const QString name = path.section(separators, -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString text = dot < 0 ? QString() : name.left(dot);
    if (text.isEmpty())
        return;
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, KTreeCtrl::kDataRole, id);
    // Keeps the insertion from reaching the choice handler.
    const QSignalBlocker block(m_tree);
    m_tree->insertTopLevelItem(m_tree->SortedIndexOf(text), item);
}

void KFavView::RemoveFavouriteItem(int id)
{
    m_tree->DeleteRootItemsWithData(id);
}

void KFavView::OnSelchangedFavourites(QTreeWidgetItem* item)
{
    bool ok = false;
    // ok stays false for a null item and for data that is not a number.
    const int id = item ? item->data(0, KTreeCtrl::kDataRole).toInt(&ok) : -1;
    CDrawApp* app = CDrawApp::GetApp();
    if (!ok || id == -1 || !app) {
        NV_LOG_ERROR();
        return;
    }
    // Must come before the path is read, since GetCurrentFavourite answers for the id set here. A
    // favourite outside the library therefore still becomes the current one, although it is not
    // inserted.
    app->SetCurrentFavourite(id);
    const QString path = app->GetCurrentFavourite();
    if (!KFavourites::IsLibraryRelative(path)) {
        NV_LOG(KLogger::kWarning, QStringLiteral("a favourite outside the library is not inserted: ") + path);
        return;
    }
    SetSelectedSymbol(path);
    StartSymbolTool();
}
