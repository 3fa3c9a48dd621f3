#pragma once

#include "common/KGraphElement.h"
#include "common/KIcDescription.h"
#include "common/KPDText.h"
#include "common/KPartDescription.h"
#include "platform/framework/CommandTarget.h"
#include "platform/framework/Document.h"
#include "platform/geometry/Geometry.h"

#include <QString>

#include <functional>
#include <memory>

struct ObjProps;

// The document of one library window of Tovalis. It is no file of its own: it holds the one library item
// the window edits, a part or an IC description (never both), and saves that item back into its own file
// in the library folder tree. Its modified flag says whether the item has unsaved changes.
//
// Every view and bar that points into the item lets go (ITovalisView::dropItemReferences) before the item
// is replaced, emptied or deleted and before an element removed from it is deleted.
class CTovalisDoc : public Document, public CommandTarget {
public:
    CTovalisDoc();
    ~CTovalisDoc() override;

    // Reads Paths/NpdLibrary into the library folder that every window shares; the title is empty.
    bool OnNewDocument() override;
    // Library windows open no file: every file the framework is asked to open is refused, silently.
    bool OnOpenDocument(const QString& path) override;
    // Writes nothing; the item is saved into its own file by Save.
    bool OnSaveDocument(const QString& path) override;
    // Closing the window or the program: AskToSave, which may stop the close after a failed save.
    bool SaveModified() override;
    void DeleteContents() override;

    // The part or the IC description being edited, or null.
    KPartDescription* GetPart() const { return m_part.get(); }
    KIcDescription* GetIc() const { return m_ic.get(); }
    // Drops the current item and keeps the given one (null leaves the document empty).
    void SetPart(std::unique_ptr<KPartDescription> part);
    void SetIc(std::unique_ptr<KIcDescription> ic);
    void Clear();

    // The library folder of every window, as the last new window read it.
    static QString GetLibPath();
    // The font text of a new text element: "default settings/font", passed on to common unchanged.
    static constexpr const char* kDefaultFont = "-17,0,0,0,400,0,0,0,0,3,2,1,34,Arial";
    static QString GetDefaultFont();

    // Drops the current item and loads the file (a name relative to the folder, "\" as separator) by its
    // kind; a file that cannot be read, or names no item kind, leaves the document empty. The loaded item
    // has no unsaved changes.
    void LoadItem(const QString& folder, const QString& fileName);

    // Editing; each marks the document modified when the part changed.
    KGraphElement* AddGE(int kind, const ObjProps& props, const KGraphElement::Points& points);
    KPDText* AddText(const QString& text, const QString& fontText, Point point);
    // Takes the element out of the part's graphic elements or else its texts and deletes it once every
    // view has let go of it; false (nothing changes) when it is neither, or the part is null.
    bool RemoveElement(KPartDescription* part, const KGEAncestor* element);

    // Writes a modified item into its file, then clears the flag and shows "ids_saving" in the status
    // pane. A failed write keeps the flag and names the file in a message; false then.
    bool Save();
    // The write of the part or of the IC description alone: true when nothing needed writing or the write
    // succeeded.
    bool SavePart();
    bool SaveIc();
    // Asks whether to save a modified item (Yes saves, No drops the flag) and says whether the caller may
    // go on. Only while the window or the program is closing can a failed save stop it: the message then
    // offers Cancel. Every other caller goes on after the message.
    bool AskToSave(bool closing);

    // Every view of the document lets go of the elements of the item.
    void dropItemReferences();

private:
    // The write of whichever item there is.
    bool SaveItem();
    bool WriteIfModified(bool hasItem, const std::function<bool()>& write);
    QString ItemPath() const;

    std::unique_ptr<KPartDescription> m_part;
    std::unique_ptr<KIcDescription> m_ic;
};

// The part of a library file (folder + "\" + file name): named by the file name and knowing its path;
// null when the file is missing or unreadable or the name leads outside the folder.
std::unique_ptr<KPartDescription> PdFromPath(const QString& folder, const QString& fileName);
// The IC description of a library file, named and with its path as PdFromPath's part; null when the file
// cannot be read as one.
std::unique_ptr<KIcDescription> LoadIc(const QString& folder, const QString& fileName);
