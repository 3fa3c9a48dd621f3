#pragma once

#include "editor/app/KElementsContainer.h"
#include "platform/geometry/Color.h"

class QTreeWidgetItem;

// The favourites pane of the side bar: the user's favourite symbols by file name, sorted. Choosing one
// makes it the current favourite and, when it names a symbol inside the library, the selected symbol,
// and starts the symbol tool on the active drawing view.
class KFavView : public KElementsContainer {
public:
    static constexpr int kFavouritesTreeId = 1180;
    static constexpr ColorRef kBackground = Rgb(214, 211, 206);

    // Lists the application's favourites.
    KFavView(CMainFrame& frame, QWidget* parent);

    // An item of the favourite's file name without its extension, with the id as its data; none for a
    // name without extension.
    void AddFavouriteItem(int id, const QString& path);
    void RemoveFavouriteItem(int id);

    KTreeCtrl& GetTree() const { return *m_tree; }

private:
    void OnSelchangedFavourites(QTreeWidgetItem* item);

    KTreeCtrl* m_tree = nullptr;
};
