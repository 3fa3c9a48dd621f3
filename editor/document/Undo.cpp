#include "Undo.h"

#include "common/KLogger.h"
#include "common/StringStorage.h"

CUndo::CUndo(int levels) : m_levels(levels)
{
}

void CUndo::CheckPoint(const QString&)
{
    if (!m_enabled)
        return;
    // The oldest goes first, and the new snapshot is written into the memory it leaves.
    QStringList spares;
    if (int(m_undo.size()) > m_levels) {
        spares = std::move(*m_undo.back());
        m_undo.pop_back();
    }
    auto snapshot = std::make_unique<QStringList>();
    Store(*snapshot, std::move(spares));
    AddUndo(std::move(snapshot));
    m_redo.clear();
}

void CUndo::Undo()
{
    if (!CanUndo())
        return;
    m_redo.push_front(std::move(m_undo.front()));
    m_undo.pop_front();
    Load(*m_undo.front());
}

void CUndo::Redo()
{
    if (!CanRedo())
        return;
    Snapshot snapshot = std::move(m_redo.front());
    m_redo.pop_front();
    const QStringList* loaded = snapshot.get();
    AddUndo(std::move(snapshot));
    Load(*loaded);
}

void CUndo::ClearSnapshots()
{
    m_undo.clear();
    m_redo.clear();
}

void CUndo::Store(QStringList& snapshot, QStringList spares)
{
    KCommonStorageWriteStringList writer(std::move(spares));
    StoreToStorage(writer);
    snapshot = writer.GetStringList();
}

void CUndo::AddUndo(Snapshot snapshot)
{
    // The limit is checked before the addition, so the list holds one snapshot more than the levels.
    if (int(m_undo.size()) > m_levels)
        m_undo.pop_back();
    m_undo.push_front(std::move(snapshot));
}

void CUndo::Load(const QStringList& snapshot)
{
    OnSnapshotLoading();
    DeleteContents();
    KCommonStorageReadStringList reader(snapshot);
    if (!LoadFromStorage(reader, true))
        NV_LOG_ERROR();
    OnSnapshotLoaded();
}
