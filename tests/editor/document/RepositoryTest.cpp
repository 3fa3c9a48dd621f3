/*
 * Tests the store of part and picture descriptions that a document keeps, from the outside: what
 * it holds, in which order and under which keys. Parts come from files in a temporary library
 * folder and pictures from image files, or both come from record text built by the helpers here
 * and fed to Read. The results are compared as lists of names, because both the order and the
 * choice of the surviving duplicate matter. The library folder is a global setting, so a test that
 * loads parts needs a ScopedLibrary alive before its first AddPartFromLibrary call.
 */
#include "editor/document/Repository.h"

#include "common/KPartDescription.h"
#include "common/StringStorage.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/KImageDescription.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// A library folder of its own for the test, in a temporary folder that has room beside it; the setting
// comes back afterwards.
class ScopedLibrary {
public:
    // The old setting has to be saved here, since the body overwrites it.
    ScopedLibrary() : m_previous(GetEditorSettings().m_npdLibrary)
    {
        EXPECT_TRUE(m_dir.isValid());
        // Only the path is set. The folder itself does not exist until Add or the test creates it.
        GetEditorSettings().m_npdLibrary = m_dir.filePath("library");
    }
    // Runs before m_dir is destroyed, so the setting stops pointing at the temporary folder before
    // that folder is deleted.
    ~ScopedLibrary() { GetEditorSettings().m_npdLibrary = m_previous; }
    ScopedLibrary(const ScopedLibrary&) = delete;
    ScopedLibrary& operator=(const ScopedLibrary&) = delete;

    // Writes the part below the folder; the name uses "/" here, as the file system does.
    QString Add(const KPartDescription& part, const QString& relative)
    {
        const QString path = Path(relative);
        // Creates the library folder too when it is the first file, and subfolders such as
        // "Relays" with it.
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        EXPECT_TRUE(part.WriteToFile(path));
        return path;
    }
    // cleanPath resolves "..", so "../outside.npd" becomes a path beside the library folder, still
    // within the temporary one. It also gives a normal form that can be compared with GetFullPath.
    QString Path(const QString& relative) const { return QDir::cleanPath(m_dir.filePath("library/" + relative)); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// One part as it stands inside a section, without the section's own tags, so that rows can combine
// several records in one section.
QString PartRecord(const KPartDescription& part)
{
    return Repository::kPartTag + QLatin1Char('\n') + part.WriteToString(false) + Repository::kPartEndTag +
           QLatin1Char('\n');
}

// The layout is tag, name, a line with 4, the data and the end tag. toBase64 adds no line breaks,
// so the data stays one line whatever its length.
QString PictureRecord(const QString& name, const QByteArray& bytes)
{
    return QString(KImageDescription::kTag) + QLatin1Char('\n') + name + QStringLiteral("\n4\n") +
           QString::fromLatin1(bytes.toBase64()) + QLatin1Char('\n') + KImageDescription::kEndTag +
           QLatin1Char('\n');
}

// Keeps the repository's own order, which the tests rely on; the names are not sorted.
QStringList PartNames(const Repository& repository)
{
    QStringList names;
    for (const auto& part : repository.GetParts())
        names << part->GetName();
    return names;
}

QStringList PictureNames(const Repository& repository)
{
    QStringList names;
    for (const auto& picture : repository.GetImageDescriptions())
        names << picture->GetName();
    return names;
}

QString WriteAll(const Repository& repository)
{
    KStringStringWrite writer;
    EXPECT_TRUE(repository.WriteAll(writer));
    return writer.GetString();
}

TEST(RepositoryTest, TwoFilesOfOneGuidGiveOneDescription)
{
    ScopedLibrary library;
    KPartDescription relay("relay", "", "K", "24 V", "");
    KPartDescription lamp("lamp", "", "H", "", "");
    library.Add(relay, "Relays/k1.npd");
    library.Add(relay, "Relays/copy of k1.npd");
    library.Add(lamp, "lamp.npd");

    Repository repository;
    // The return value is the key under which the part can be found. The second file has the same
    // GUID, so it yields the same key and adds nothing; the name and path of the first file stay.
    EXPECT_EQ(repository.AddPartFromLibrary("Relays\\k1.npd"), relay.GetLastGuid());
    EXPECT_EQ(repository.AddPartFromLibrary("Relays\\copy of k1.npd"), relay.GetLastGuid());
    // A name with "/" is stored with "\" all the same.
    EXPECT_EQ(repository.AddPartFromLibrary("lamp.npd"), lamp.GetLastGuid());
    EXPECT_EQ(repository.AddPartFromLibrary("Relays/k1.npd"), relay.GetLastGuid());

    // The relay was added first and the lamp was then put before it, giving lamp, relay. The two
    // repeated relay loads neither add an entry nor move the existing one.
    EXPECT_EQ(PartNames(repository), (QStringList{"lamp.npd", "Relays\\k1.npd"})) << "new parts go to the front";
    const KPartDescription* held = repository.FindPart(relay.GetLastGuid());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetFullPath(), library.Path("Relays/k1.npd"));
    EXPECT_EQ(held->GetValue(), "24 V");
    EXPECT_TRUE(repository.ContainsKey(lamp.GetLastGuid()));
    // A part has two GUIDs, and only the last one serves as its key.
    EXPECT_FALSE(repository.ContainsKey(lamp.GetFirstGuid()));
    // A symbol written with a lower-case GUID finds its part all the same.
    EXPECT_EQ(repository.FindPart(relay.GetLastGuid().toLower()), held);
    EXPECT_TRUE(repository.ContainsKey(lamp.GetLastGuid().toLower()));

    repository.Clear();
    EXPECT_TRUE(repository.GetParts().empty());
    EXPECT_FALSE(repository.ContainsKey(relay.GetLastGuid()));
}

TEST(RepositoryTest, PartsThatCannotBeLoadedGiveAnEmptyGuid)
{
    ScopedLibrary library;
    // Path(".") cleans to the library folder itself. It must be made here because the Add below
    // creates only the parent of outside.npd, which is the temporary folder.
    ASSERT_TRUE(QDir().mkpath(library.Path(".")));
    // The part description is opened but the file ends there, so the file exists and still gives
    // no part.
    WriteBytes(library.Path("broken.npd"), "Norvanta NPD version 1.0\n<partdesc>\n");
    // A readable part beside the library folder, which no name may reach.
    library.Add(KPartDescription("outside", "", "", "", ""), "../outside.npd");
    // In the last name "Relays\.." cancels out and the second ".." leaves the library. The file it
    // then reaches is readable, so an empty result shows that the name was refused, not that the
    // file was missing.
    const char* names[] = {"missing.npd", "broken.npd", "", "..\\outside.npd", "Relays\\..\\..\\outside.npd"};
    Repository repository;
    testsupport::ScopedLogCapture log;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(repository.AddPartFromLibrary(name), QString());
    }
    EXPECT_TRUE(repository.GetParts().empty());
}

TEST(RepositoryTest, LookupsOfMissingKeysLogTheKey)
{
    Repository repository;
    testsupport::ScopedLogCapture log;
    EXPECT_EQ(repository.FindPart("{no part}"), nullptr);
    EXPECT_EQ(repository.FindImageDescription("{no picture}"), nullptr);
    EXPECT_FALSE(repository.RemoveImageDescription("{no removal}"));
    // One entry for each failed lookup: the removal, too, must not log its key twice.
    EXPECT_EQ(log.Count("{no part}"), 1);
    EXPECT_EQ(log.Count("{no picture}"), 1);
    EXPECT_EQ(log.Count("{no removal}"), 1);
    for (const KLogger::Entry& entry : log.Entries())
        EXPECT_EQ(entry.level, KLogger::kError);
}

TEST(RepositoryTest, TheSamePictureTwiceGivesOneDescription)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Pictures that decode, with 3000 more bytes behind them that the decoder does not read.
    const QByteArray bytes = ReadBytes(testsupport::FixturePath("images/two-colours.png")) + QByteArray(3000, 'a');
    // Only the very last byte differs, in the part the decoder ignores. Both files show the same
    // image, so telling them apart takes a comparison of all the bytes, not of the pixels or the
    // first block.
    QByteArray laterDifferent = bytes;
    laterDifferent[bytes.size() - 1] = 'b';
    WriteBytes(dir.filePath("one.png"), bytes);
    WriteBytes(dir.filePath("copy.png"), bytes);
    WriteBytes(dir.filePath("other.png"), laterDifferent);

    Repository repository;
    KImageDescription* first = repository.AddImageDescription(dir.filePath("one.png"));
    ASSERT_NE(first, nullptr);
    // The same path again, and then another path with equal bytes: the content decides, not the
    // file name.
    EXPECT_EQ(repository.AddImageDescription(dir.filePath("one.png")), first);
    EXPECT_EQ(repository.AddImageDescription(dir.filePath("copy.png")), first);
    KImageDescription* other = repository.AddImageDescription(dir.filePath("other.png"));
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first) << "a shared beginning is not the same picture";
    EXPECT_EQ(PictureNames(repository), (QStringList{first->GetName(), other->GetName()}))
        << "new pictures go to the back";
    EXPECT_NE(first->GetName(), other->GetName());
    EXPECT_EQ(repository.FindImageDescription(other->GetName()), other);

    {
        testsupport::ScopedLogCapture log;
        EXPECT_EQ(repository.AddImageDescription(dir.filePath("missing.png")), nullptr);
    }
    // Copied before the removal, because first points to the description that is about to be taken
    // out and must not be used after it.
    const QString firstName = first->GetName();
    EXPECT_TRUE(repository.RemoveImageDescription(firstName));
    EXPECT_FALSE(repository.ContainsKey(firstName));
    EXPECT_EQ(PictureNames(repository), QStringList{other->GetName()});
}

TEST(RepositoryTest, ReadKeepsTheFirstOfEachKeyAndSkipsOtherLines)
{
    KPartDescription first("first", "", "K", "", "");
    // The same part under another name: the same GUIDs.
    const QString firstText = PartRecord(first);
    first.SetName("second");
    const QString secondText = PartRecord(first);
    const KPartDescription other("other", "", "H", "", "");
    const QByteArray red("red picture");
    const QString pictureName = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";

    struct Row {
        const char* name;
        QString text;
        bool result;
        QStringList parts;
        QStringList pictures;
        QString nextLine;  // what the reader gives after the section
    };
    const QString end = Repository::kEndTag + QLatin1Char('\n');
    const QString begin = Repository::kTag + QLatin1Char('\n');
    // Parts and pictures share one set of keys, so a picture named with a part's GUID is dropped.
    // The result is true once the section's end tag is found, even if a record inside was dropped;
    // it is false when the text ends first, though parts read completely up to then remain.
    const Row rows[] = {
        {"empty section", begin + end + "<rect>\n", true, {}, {}, "<rect>"},
        {"two records of one GUID", begin + firstText + secondText + end, true, {"first"}, {}, {}},
        {"parts go to the front", begin + firstText + PartRecord(other) + end, true, {"other", "first"}, {}, {}},
        {"unknown lines and no start tag", "x\n</npd>\n\n" + firstText + "<elem>\n" + end + "after\n", true,
         {"first"}, {}, "after"},
        {"two pictures of one name",
         begin + PictureRecord(pictureName, red) + PictureRecord(pictureName, "blue") + end, true, {},
         {pictureName}, {}},
        {"a picture named as a part", begin + firstText + PictureRecord(first.GetLastGuid(), red) + end, true,
         {"first"}, {}, {}},
        {"a damaged picture is dropped",
         begin + QString(KImageDescription::kTag) + "\n" + pictureName + "\n4\nAAAA\n</kimagedesc>\n" + end, true, {},
         {}, {}},
        {"a picture whose text does not decode is kept",
         begin + QString(KImageDescription::kTag) + "\n" + pictureName + "\n4\n!!!\n</KImageDesc>\n" + end, true, {},
         {pictureName}, {}},
        {"cut short after a part", begin + firstText, false, {"first"}, {}, {}},
        {"cut short inside a part", begin + firstText.left(firstText.size() / 2), false, {}, {}, {}},
        {"nothing", "", false, {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::ScopedLogCapture log;
        Repository repository;
        KStringStringRead reader(row.text);
        EXPECT_EQ(repository.Read(reader, true), row.result);
        EXPECT_EQ(PartNames(repository), row.parts);
        EXPECT_EQ(PictureNames(repository), row.pictures);
        // Stays empty when the reader has reached the end, which is what the rows without a next
        // line expect. Otherwise it shows that Read took the end tag and nothing behind it.
        QString next;
        reader.ReadLine(next);
        EXPECT_EQ(next, row.nextLine);
    }
}

TEST(RepositoryTest, WrittenSectionReadsBack)
{
    ScopedLibrary library;
    // The line break in the description checks that a text of several lines survives a format made
    // of lines.
    const KPartDescription relay("relay", "coil\nand contact", "K", "24 V", "7");
    library.Add(relay, "relay.npd");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray png = ReadBytes(testsupport::FixturePath("images/two-colours.png"));
    WriteBytes(dir.filePath("a.gif"), ReadBytes(testsupport::FixturePath("images/two-colours.gif")));
    WriteBytes(dir.filePath("b.png"), png);

    Repository repository;
    ASSERT_FALSE(repository.AddPartFromLibrary("relay.npd").isEmpty());
    ASSERT_NE(repository.AddImageDescription(dir.filePath("a.gif")), nullptr);
    ASSERT_NE(repository.AddImageDescription(dir.filePath("b.png")), nullptr);
    const QString text = WriteAll(repository);
    // The record carries the name the part was loaded under, relay.npd, not the "relay" given to
    // the constructor.
    EXPECT_TRUE(text.startsWith("<repository>\n<npd>\n<partdesc>\nrelay.npd\n"));
    EXPECT_TRUE(text.endsWith("</KImageDesc>\n</repository>\n"));

    Repository copy;
    KStringStringRead reader(text + "<rect>\n");
    ASSERT_TRUE(copy.Read(reader, true));
    // Comparing the written texts covers order and every written field at once. The two checks
    // after it look at the decoded pictures, which keep the order in which they were added: the
    // GIF at 0, the PNG at 1.
    EXPECT_EQ(WriteAll(copy), text);
    EXPECT_EQ(copy.GetImageDescriptions()[1]->GetBytes(), png);
    EXPECT_EQ(copy.GetImageDescriptions()[0]->GetType(), KImageDescription::kFormatGif);
}

} // namespace
