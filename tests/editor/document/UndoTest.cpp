/*
 * Checks CUndo through a small document that is saved as one word per line. Change appends a word
 * and then takes a checkpoint, so a snapshot holds the state after the change. The tests cover the
 * first change, the level limit, the loss of redo after a new change, and recording switched off.
 */
#include "editor/document/Undo.h"

#include "common/StringStorage.h"

#include <gtest/gtest.h>

namespace {

// A document whose whole state is a list of words, stored one per line.
class WordDocument : public CUndo {
public:
    WordDocument() : CUndo(4) {}

    // Appends to m_words without emptying it, so DeleteContents has to run before a snapshot is
    // loaded; otherwise the restored words would follow the old ones.
    bool LoadFromStorage(IStringDocRead& reader, bool is40) override
    {
        EXPECT_TRUE(is40);
        QString line;
        while (reader.ReadLine(line))
            m_words.push_back(line);
        return true;
    }
    bool StoreToStorage(IStringDocWrite& writer) override
    {
        for (const QString& w : m_words)
            writer.Write(w + "\n");
        return true;
    }
    void DeleteContents() override { m_words.clear(); }

    void Change(const QString& word)
    {
        m_words.push_back(word);
        CheckPoint("added a word");
    }

    QStringList m_words;
};

TEST(UndoTest, TheFirstRecordedChangeCannotBeUndone)
{
    WordDocument doc;
    EXPECT_FALSE(doc.CanUndo());
    doc.Change("a");
    EXPECT_FALSE(doc.CanUndo());
    doc.Change("b");
    ASSERT_TRUE(doc.CanUndo());
    doc.Undo();
    EXPECT_EQ(doc.m_words, QStringList{"a"});
    EXPECT_FALSE(doc.CanUndo());
    doc.Undo();  // refused: nothing changes
    EXPECT_EQ(doc.m_words, QStringList{"a"});
}

// With four levels, the states after words 2 to 6 stay reachable. Four undos therefore end at "1",
// "2", and the state with "1" alone is gone.
TEST(UndoTest, SixChangesAllowFourUndos)
{
    WordDocument doc;
    for (const char* w : {"1", "2", "3", "4", "5", "6"})
        doc.Change(w);
    int undos = 0;
    while (doc.CanUndo()) {
        doc.Undo();
        ++undos;
    }
    EXPECT_EQ(undos, 4);
    EXPECT_EQ(doc.m_words, (QStringList{"1", "2"}));
    // Redo walks all the way forward again, also past the level limit.
    while (doc.CanRedo())
        doc.Redo();
    EXPECT_EQ(doc.m_words, (QStringList{"1", "2", "3", "4", "5", "6"}));
}

TEST(UndoTest, UndoThenRedoRestoresAndANewChangeClearsRedo)
{
    WordDocument doc;
    doc.Change("a");
    doc.Change("b");
    doc.Change("c");
    doc.Undo();
    ASSERT_TRUE(doc.CanRedo());
    doc.Redo();
    EXPECT_EQ(doc.m_words, (QStringList{"a", "b", "c"}));
    doc.Undo();
    doc.Change("d");
    EXPECT_FALSE(doc.CanRedo());
    doc.Undo();
    EXPECT_EQ(doc.m_words, (QStringList{"a", "b"}));
}

TEST(UndoTest, DisabledTakesNothingAndClearingDropsEverything)
{
    WordDocument doc;
    doc.Change("a");
    doc.Change("b");
    // While recording is off, "c" still enters m_words. The Undo below steps from the snapshot
    // "a", "b" to "a", so "b" and "c" disappear together.
    doc.EnableUndo(false);
    doc.Change("c");
    doc.EnableUndo(true);
    doc.Undo();  // the snapshot of "c" was never taken
    EXPECT_EQ(doc.m_words, QStringList{"a"});
    doc.ClearSnapshots();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
}

} // namespace
