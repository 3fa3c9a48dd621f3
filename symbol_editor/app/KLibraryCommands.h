#pragma once

#include <QString>

class CChildFrame;
class CTovalisDoc;
class CTovalisView;
class KElemsBar;
class CommandUpdate;

// What a library window does with its library bar and the library commands: the choice of a group loads
// nothing and lists its items, the choice of an item loads it into the window's document, and the
// commands create, rename, move and delete groups, parts and IC descriptions on disk and then refresh the
// bar. Renames and moves write the new file before the old one goes, so a failed write loses nothing.
class KLibraryCommands {
public:
    // The window's frame and its bar; the window's document and canvas are found through the frame, and
    // a window of another kind of document does nothing.
    KLibraryCommands(CChildFrame& frame, KElemsBar& bar);

    void OnSelChangeGroup();
    void OnClickedPart();
    void OnDblClkItem();
    void OnInsertGroup();
    void OnInsertSymbol();
    // A new IC description of the defaults, named by the IC name dialog, saved into the selected group and
    // loaded; an existing item of that name is never overwritten.
    void OnInsertIc();
    void OnRemoveGroup();
    void OnRemoveSymbol();

    // Insert Symbol, Insert IC and Remove Group want a group; Remove Symbol a loaded item.
    void UpdateNeedsGroup(CommandUpdate& update) const;
    void UpdateRemoveSymbol(CommandUpdate& update) const;

    // The selected group, relative to the library folder, "\" between folders; empty before a choice.
    const QString& GetGroupPath() const { return m_groupPath; }

private:
    CTovalisDoc* Doc() const;
    CTovalisView* View() const;
    // Lists the group's items again without loading any, then makes the item of this name the current
    // one, which loads it.
    void RefillAndSelect(const QString& group, const QString& name, int kind);

    CChildFrame& m_frame;
    KElemsBar& m_bar;
    QString m_groupPath;
    // Set while the window makes its bar list items itself: the choices the listing makes load nothing.
    bool m_filling = false;
};
