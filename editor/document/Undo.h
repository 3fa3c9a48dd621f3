#pragma once

#include <QStringList>

#include <deque>
#include <memory>

class IStringDocRead;
class IStringDocWrite;

// Whole-document undo: after every recorded change the document's whole text is kept as a snapshot;
// undo reads the previous snapshot back into the emptied document. It reaches the document only through
// the three operations below.
class CUndo {
public:
    // More than `levels` snapshots are trimmed before a new one is added. (Snapshot lists grow as Qt's
    // lists do; the original's allocation block size has no use here.)
    explicit CUndo(int levels);
    virtual ~CUndo() = default;
    CUndo(const CUndo&) = delete;
    CUndo& operator=(const CUndo&) = delete;

    // Reads a document text into the (emptied) document.
    virtual bool LoadFromStorage(IStringDocRead& reader, bool is40) = 0;
    // Writes the whole document text.
    virtual bool StoreToStorage(IStringDocWrite& writer) = 0;
    virtual void DeleteContents() = 0;
    // Around every undo and redo: before the document is emptied and after the snapshot was read.
    virtual void OnSnapshotLoading() {}
    virtual void OnSnapshotLoaded() {}

    // Takes a snapshot of the current document; the description is not kept.
    void CheckPoint(const QString& description);
    void Undo();
    void Redo();
    // The head snapshot is the current state, so undo needs a second one behind it.
    bool CanUndo() const { return m_undo.size() > 1; }
    bool CanRedo() const { return !m_redo.empty(); }
    // Drops every snapshot: a change that was not recorded makes them all stale.
    void ClearSnapshots();

    void EnableUndo(bool enabled) { m_enabled = enabled; }
    bool IsUndoEnabled() const { return m_enabled; }

private:
    using Snapshot = std::unique_ptr<QStringList>;

    // The spares' memory is written again where it can be (KCommonStorageWriteStringList).
    void Store(QStringList& snapshot, QStringList spares);
    void AddUndo(Snapshot snapshot);
    void Load(const QStringList& snapshot);

    std::deque<Snapshot> m_undo;  // newest first
    std::deque<Snapshot> m_redo;  // most recently set aside first
    int m_levels;
    bool m_enabled = true;
};
