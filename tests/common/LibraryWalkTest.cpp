/*
 * Builds small folder trees in a temporary directory and compares what the library walk returns
 * for them: LibraryGroups as nested groups, AddFolders2List as one flat list and LibraryItems as
 * the files of one group. Library names put "\" between their parts, while the folders on disk are
 * made with "/". Shape turns nested groups into one string, so a whole tree is compared at once.
 * The tests at the end need no disk and check the rules for file names and the splitting of
 * library names.
 */
#include "common/LibraryPath.h"
#include "common/LibraryWalk.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

class LibraryWalkTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so nothing is created under an empty
    // path.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Lib() const { return m_dir.path(); }
    void Folder(const QString& relative) { ASSERT_TRUE(QDir(Lib()).mkpath(relative)) << relative.toStdString(); }
    // The bytes are no valid part description, so these tests also show that listing does not
    // depend on readable contents.
    void File(const QString& relative) { testsupport::WriteBytes(QDir(Lib()).filePath(relative), "x\n"); }

    QTemporaryDir m_dir;
};

// Each group as "path" and its children in brackets, in the order given.
QString Shape(const std::vector<LibraryGroup>& groups)
{
    QStringList parts;
    for (const LibraryGroup& group : groups)
        parts.append(group.children.empty() ? group.path : group.path + "[" + Shape(group.children) + "]");
    return parts.join(',');
}

TEST_F(LibraryWalkTest, GroupsAreNestedAndSortedEachLevelByName)
{
    // In plain character order "_Drafts" would follow "Beta" and "Passive" would come before
    // "electro"; the expected order has the marked folders first and ignores case.
    for (const char* folder : {"Passive", "electro/Relays/Small", "electro/Motors", "Beta", "_Drafts", ".cache"})
        Folder(folder);
    File("Passive/r.npd");

    EXPECT_EQ(Shape(LibraryGroups(Lib())),
              ".cache,_Drafts,Beta,electro[electro\\Motors,electro\\Relays[electro\\Relays\\Small]],Passive");
    // The flat list is depth first: each folder stands directly before its own subfolders.
    EXPECT_EQ(AddFolders2List(Lib()),
              (QStringList{".cache", "_Drafts", "Beta", "electro", "electro\\Motors", "electro\\Relays",
                           "electro\\Relays\\Small", "Passive"}));
    // Norvanta's side bar hides the marked folders.
    EXPECT_EQ(Shape(LibraryGroups(Lib(), LibraryFolderNames::HideMarked)),
              "Beta,electro[electro\\Motors,electro\\Relays[electro\\Relays\\Small]],Passive");
    EXPECT_TRUE(LibraryGroups(Lib() + "/missing").empty());
    EXPECT_TRUE(LibraryGroups(QString()).empty());
}

// A "\" in a name would make "G\a\b.npd" name another file: such folders and files are not listed.
TEST_F(LibraryWalkTest, NamesHoldingABackslashAreSkipped)
{
    Folder("G");
    // On disk this is one folder whose name holds a backslash, beside "G"; its library name would
    // equal that of the nested folder "G/a".
    Folder("G\\a");
    Folder("G/a");
    File("G/a\\b.npd");
    File("G/a/b.npd");
    File("G/c.npd");

    EXPECT_EQ(Shape(LibraryGroups(Lib())), "G[G\\a]");
    const std::vector<LibraryItem> items = LibraryItems(Lib(), "G");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].fileName, "c.npd");
    EXPECT_EQ(LibraryItems(Lib(), "G\\a").size(), 1u);
}

TEST_F(LibraryWalkTest, ALinkLoopEndsAndALinkOffThePathIsFollowed)
{
    // "Up" and "Parent" lead back to folders on their own path and are dropped, as is "Broken",
    // which has no target. "Side" is followed although "Other" is also listed by itself, so only
    // the path down to a folder counts, not every folder seen before.
    Folder("A/B");
    Folder("Other/Inner");
    ASSERT_TRUE(QFile::link(Lib(), Lib() + "/A/B/Up"));
    ASSERT_TRUE(QFile::link(Lib() + "/A", Lib() + "/A/B/Parent"));
    ASSERT_TRUE(QFile::link(Lib() + "/Other", Lib() + "/A/Side"));
    ASSERT_TRUE(QFile::link(Lib() + "/nowhere", Lib() + "/A/Broken"));

    EXPECT_EQ(Shape(LibraryGroups(Lib())), "A[A\\B,A\\Side[A\\Side\\Inner]],Other[Other\\Inner]");
}

TEST_F(LibraryWalkTest, AGroupListsItsPartAndIcFilesByTextWithTheirRealNames)
{
    Folder("G/Sub");
    for (const char* file : {"b.nicd", "a.npd", "c.txt", "x.npd", "x.nicd", "Z.NPD", "two.dots.npd", "npd"})
        File(QString("G/") + file);
    // Reading a pipe would wait for ever.
    ASSERT_EQ(mkfifo(QFile::encodeName(Lib() + "/G/pipe.npd").constData(), 0600), 0);

    // Sorted by text without regard to case. The two "x" files share their text, and x.nicd comes
    // first although x.npd was created before it.
    const struct {
        const char* fileName;
        const char* text;
        SupItemType kind;
    } expected[] = {
        {"a.npd", "a", kItemPart},          {"b.nicd", "b", kItemIc},  {"two.dots.npd", "two.dots", kItemPart},
        {"x.nicd", "x", kItemIc},           {"x.npd", "x", kItemPart}, {"Z.NPD", "Z", kItemPart},
    };
    const std::vector<LibraryItem> items = LibraryItems(Lib(), "G");
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].fileName);
        EXPECT_EQ(items[i].fileName, expected[i].fileName);
        EXPECT_EQ(items[i].text, expected[i].text);
        EXPECT_EQ(items[i].kind, expected[i].kind);
    }
    EXPECT_TRUE(LibraryItems(Lib(), QString()).empty());
    EXPECT_TRUE(LibraryItems(Lib(), "..\\G").empty());
}

TEST(LibraryNameTest, ValidFileNames)
{
    // Length counts in UTF-8 bytes, at most 250. With a five-byte extension such as ".nicd" that
    // makes 255, the usual limit for a file name.
    const struct {
        QString name;
        bool valid;
    } rows[] = {
        {"Relay", true},
        {"relé 2 (small)", true},
        {".hidden", true},
        {" leading", true},
        {"a.b", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a\\b", false},
        {"a/b", false},
        {"a:b", false},
        {"a*", false},
        {"a?", false},
        {"a\"b", false},
        {"<a", false},
        {"a>", false},
        {"a|b", false},
        {QString("a") + QChar(0) + "b", false},
        {"a\tb", false},
        {"a\nb", false},
        {QString("a") + QChar(0x7f), false},
        {QString("a") + QChar(0x85), false},
        {"trailing.", false},
        {"trailing ", false},
        {QString(250, 'a'), true},
        {QString(251, 'a'), false},
        // 125 two-byte letters are 250 bytes.
        {QString(125, QChar(0x00e9)), true},
        {QString(126, QChar(0x00e9)), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name.left(40).toStdString());
        EXPECT_EQ(IsValidFileName(row.name), row.valid);
    }
}

TEST(LibraryNameTest, FileNamesAndExtensionsOfLibraryNames)
{
    EXPECT_EQ(Path2Filename("Electro\\Relays\\relay.npd"), "relay.npd");
    EXPECT_EQ(Path2Filename("relay.npd"), "relay.npd");
    EXPECT_EQ(Path2Filename("G\\"), "");
    EXPECT_EQ(RemoveFileExtension("relay.npd"), "relay");
    EXPECT_EQ(RemoveFileExtension("a.b.nicd"), "a.b");
    EXPECT_EQ(RemoveFileExtension("plain"), "plain");
}

} // namespace
