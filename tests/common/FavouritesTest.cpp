/*
 * Checks the list of favourites together with the settings store behind it. Each test clears the
 * store, loads a list, changes it and then loads a second list to see what was really saved.
 * Adding, removing and converting reach the store at once, with no separate save call.
 */
#include "common/KFavourites.h"

#include "platform/framework/SettingsStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A favourite is a name inside the library: one leading out of it would be inserted from anywhere.
TEST(FavouritesTest, OnlyNamesInsideTheLibraryAreAddedAndEachOnce)
{
    testsupport::ClearSettings();
    KFavourites favourites;
    favourites.Load();
    const struct {
        const char* path;
        bool added;
    } rows[] = {
        {"Passive\\Resistor.npd", true}, {"Passive/Sub/Capacitor.npd", true}, {"Passive\\Resistor.npd", false},
        {"", false}, {"/etc/passwd.npd", false}, {"\\Passive\\Resistor.npd", false}, {"C:\\Lib\\x.npd", false},
        {"..\\x.npd", false}, {"Passive\\..\\..\\x.npd", false}, {"Passive/../x.npd", false},
        {"Passive\\..x.npd", true},
    };
    int lastId = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        // Add gives 0 for a refusal: a path that is empty, absolute, already listed or has .. as a
        // whole step. In ..x.npd the dots only begin a name, so it is accepted.
        const int id = favourites.Add(QString::fromUtf8(row.path));
        EXPECT_EQ(id > 0, row.added);
        if (id > 0) {
            EXPECT_GT(id, lastId);
            lastId = id;
            EXPECT_EQ(favourites.Id2Path(id), QString::fromUtf8(row.path));
        }
    }

    // What is stored is read back in order, under new ids; a removal gives the removed one's id.
    KFavourites again;
    again.Load();
    ASSERT_EQ(again.GetList().size(), 3u);
    EXPECT_EQ(again.GetList()[1].path, QStringLiteral("Passive/Sub/Capacitor.npd"));
    const int id = again.GetList()[0].id;
    EXPECT_EQ(again.Remove(QStringLiteral("Passive\\Resistor.npd")), id);
    EXPECT_EQ(again.Remove(QStringLiteral("Passive\\Resistor.npd")), 0);
    EXPECT_TRUE(again.Id2Path(id).isEmpty());
    KFavourites stored;
    stored.Load();
    EXPECT_EQ(stored.GetList().size(), 2u);
}

TEST(FavouritesTest, AbsolutePathsBelowTheLibraryBecomeRelative)
{
    testsupport::ClearSettings();
    {
        // The writer has its own block, so it is closed before the list loads.
        QSettings store = SettingsStore();
        store.beginWriteArray(QStringLiteral("Favourites"));
        const char* paths[] = {"/opt/lib/Passive/Resistor.npd", "/opt/library/Other.npd", "/opt/lib/../x.npd", "Logic\\AND gate.npd"};
        for (int i = 0; i < 4; ++i) {
            store.setArrayIndex(i);
            store.setValue(QStringLiteral("path"), QString::fromLatin1(paths[i]));
        }
        store.endArray();
    }
    KFavourites favourites;
    favourites.Load();
    // /opt/library shares letters with the library's path but not its final slash, and a rest that
    // contains .. would lead out again, so both stay absolute. A shortened path also gets
    // backslashes.
    favourites.ConvertAbs2Rel(QStringLiteral("/opt/lib/"));
    KFavourites stored;
    stored.Load();
    QStringList paths;
    for (const KFavourites::Entry& entry : stored.GetList())
        paths.append(entry.path);
    EXPECT_EQ(paths, QStringList({"Passive\\Resistor.npd", "/opt/library/Other.npd", "/opt/lib/../x.npd",
                                  "Logic\\AND gate.npd"}));
}

} // namespace
