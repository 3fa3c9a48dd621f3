/*
 * Checks the recent file list in memory, through the settings store and as menu texts. PathOf
 * numbers the paths, so a number in an expectation tells when that path was added.
 */
#include "platform/framework/RecentFileList.h"

#include "platform/framework/SettingsStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>

namespace {

QString PathOf(int i)
{
    return QStringLiteral("/drawings/file%1.sxe").arg(i);
}

TEST(RecentFileListTest, KeepsSixteenNewestFirstAndMovesAReopenedPathUp)
{
    RecentFileList list;
    for (int i = 1; i <= 18; ++i)
        list.Add(PathOf(i));
    // Of 18 paths the two oldest drop out, which leaves 18 down to 3.
    ASSERT_EQ(list.GetPaths().size(), 16);
    EXPECT_EQ(list.GetPaths().first(), PathOf(18));
    EXPECT_EQ(list.GetPaths().last(), PathOf(3));

    // Cleaned up, this is the path of file 10, so it must move that entry to the front instead of
    // adding a seventeenth.
    list.Add(QStringLiteral("/drawings/sub/../file10.sxe"));
    EXPECT_EQ(list.GetPaths().size(), 16);
    EXPECT_EQ(list.GetPaths().first(), PathOf(10));
    EXPECT_EQ(list.GetPaths().count(PathOf(10)), 1);
    EXPECT_EQ(list.GetPaths().at(1), PathOf(18));
}

TEST(RecentFileListTest, StoresAndLoadsTheListAndSkipsWhatIsNoPath)
{
    testsupport::ClearSettings();
    RecentFileList list;
    list.Add(PathOf(1));
    list.Add(PathOf(2));
    list.Save();

    RecentFileList loaded;
    loaded.Load();
    EXPECT_EQ(loaded.GetPaths(), (QStringList{PathOf(2), PathOf(1)}))
        << "missing files are kept: a drive may come back";

    {
        // The scope ends before Load, so the settings object has written its changes by then.
        QSettings settings = SettingsStore();
        settings.beginGroup(QStringLiteral("Recent File List"));
        settings.setValue(QStringLiteral("File1"), QString());
        settings.setValue(QStringLiteral("File2"), QStringLiteral("relative.sxe"));
        settings.setValue(QStringLiteral("File3"), QLatin1Char('/') + QString(5000, QLatin1Char('x')));
        settings.setValue(QStringLiteral("File4"), QStringLiteral("/a\nb.sxe"));
        settings.setValue(QStringLiteral("File5"), PathOf(7));
        settings.setValue(QStringLiteral("File6"), PathOf(7));
        // Lies past the sixteen entries, so it is not read. Of the others, the empty, relative,
        // overlong and line-broken paths drop out and the repeated one counts once.
        settings.setValue(QStringLiteral("File17"), PathOf(8));
    }
    loaded.Load();
    EXPECT_EQ(loaded.GetPaths(), QStringList{PathOf(7)});
}

TEST(RecentFileListTest, MenuTextsNumberTheEntries)
{
    RecentFileList list;
    list.Add(QStringLiteral("/x/R&D.sxe"));
    list.Add(QDir::homePath() + QStringLiteral("/plan.sxe"));
    // The later path gets number 1. The home folder shortens to a tilde, and the ampersand in the
    // name is doubled because a single one would mark a shortcut key.
    EXPECT_EQ(list.GetMenuTexts(), (QStringList{QStringLiteral("&1 ~/plan.sxe"), QStringLiteral("&2 /x/R&&D.sxe")}));
}

} // namespace
