#pragma once

#include <QString>
#include <QWidget>

class CMainFrame;
class KTreeCtrl;
class QEvent;
class QTabBar;

// The base of both side-bar panes. It carries the drag of a pane's current item to the other tab of
// the side bar: the library pane's item dropped on the favourites tab becomes a favourite, the
// favourites pane's item dropped on the library tab stops being one. The drag is a QDrag of a private
// MIME type, and the side bar's tab bar takes only a drag that a pane is running.
class KElementsContainer : public QWidget {
public:
    static constexpr int kLibraryTab = 0;
    static constexpr int kFavouritesTab = 1;
    enum class DropAction { None, AddFavourite, RemoveFavourite };

    static QString MimeType();
    // What a drop over a tab (-1: over none) does, by the pane the drag came from.
    static DropAction DecideDrop(bool fromLibraryPane, int tabIndex);
    // The drag events of the side bar's tab bar; true when the event belonged to a pane's drag.
    static bool OnTabBarDragEvent(QTabBar& tabs, QEvent* event);
    // The pane whose drag runs; nullptr between drags.
    static KElementsContainer* GetActiveDrag();

    bool IsLibraryPane() const { return m_libraryPane; }
    bool IsDragging() const { return m_dragging; }
    const QString& GetDraggedText() const { return m_draggedText; }

    // Drags the tree's current item (which choosing has made the selected symbol or the current
    // favourite already); nothing without one. Status pane 0 tells what a drop would do and what it did.
    void OnBeginDrag(KTreeCtrl& tree);

protected:
    KElementsContainer(CMainFrame& frame, bool libraryPane, QWidget* parent);

    CMainFrame& GetFrame() const { return m_frame; }
    // The active drawing view starts the symbol tool for the selected symbol; nothing without one.
    void StartSymbolTool() const;

private:
    void ShowDropStatus(DropAction action, bool done) const;

    CMainFrame& m_frame;
    const bool m_libraryPane;
    bool m_dragging = false;
    bool m_dropped = false;
    QString m_draggedText;
};
