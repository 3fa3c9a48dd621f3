/*
 * Checks the files kept in the user's folders: the workspace list of open paths, and the desktop
 * entry, MIME package and icon that register a file type. Paths are checked to lie under the test
 * home. Files stay on disk between calls, so the tests that expect a first write remove them
 * beforehand, and Write plants damaged or edited content for the code to find.
 */
#include "platform/framework/DesktopIntegration.h"
#include "platform/framework/Workspace.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

bool Write(const QString& path, const QByteArray& bytes)
{
    // Makes the parent folders first, since QFile does not create them; if that fails, opening
    // fails too.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

DesktopFileType Drawing()
{
    DesktopFileType type;
    type.applicationId = QStringLiteral("norvanta");
    type.applicationName = QStringLiteral("Norvanta");
    // The space, the percent sign and the quote each need their own treatment in the entry's Exec
    // line.
    type.executable = QStringLiteral("/opt/My Apps/nor%van\"ta");
    type.mimeType = QStringLiteral("application/x-norvanta-drawing");
    type.mimeComment = QStringLiteral("Norvanta Document");
    type.extension = QStringLiteral("sxe");
    return type;
}

TEST(WorkspaceTest, ReadsBackWhatItWrote)
{
    // The backslash and the line break would be misread in a file with one path to a line unless
    // they are escaped.
    const QStringList paths{QStringLiteral("/d/one.sxe"), QStringLiteral("/d/back\\slash.sxe"),
                            QStringLiteral("/d/line\nbreak.sxe"), QStringLiteral("/d/ünïcode.sxe")};
    ASSERT_TRUE(workspace::WriteWorkspace(paths));
    EXPECT_TRUE(workspace::WorkspacePath().startsWith(testsupport::TestHome()));
    EXPECT_TRUE(workspace::WorkspacePath().endsWith(QStringLiteral("/Norvanta/Norvanta.wsp")));
    EXPECT_EQ(workspace::ReadWorkspace(), paths);
}

TEST(WorkspaceTest, DamagedFilesGiveWhatIsSound)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        QStringList expected;
    };
    // Without the header nothing is read, while a bad line costs only itself: in the third row the
    // relative path and the unknown escape are skipped, and the repeated path is kept once.
    const Row rows[] = {
        {"no header", "/d/a.sxe\n", {}},
        {"crlf and a bom", "\xEF\xBB\xBFNorvantaWorkspace 1\r\n/d/a.sxe\r\n", {QStringLiteral("/d/a.sxe")}},
        {"relative, bad escape, duplicate", "NorvantaWorkspace 1\nrel.sxe\n/d/a\\q\n/d/b.sxe\n/d/b.sxe\n",
         {QStringLiteral("/d/b.sxe")}},
        {"not UTF-8", "NorvantaWorkspace 1\n/d/\xFF.sxe\n", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Write(workspace::WorkspacePath(), row.bytes));
        EXPECT_EQ(workspace::ReadWorkspace(), row.expected);
    }
}

TEST(DesktopIntegrationTest, WritesTheFilesOnceAndAgainOnlyWhenChanged)
{
    QFile::remove(desktop::DesktopEntryPath(Drawing()));
    QFile::remove(desktop::MimePackagePath(Drawing()));
    EXPECT_TRUE(desktop::DesktopEntryPath(Drawing()).startsWith(testsupport::TestHome()));
    EXPECT_TRUE(desktop::DesktopEntryPath(Drawing()).endsWith(QStringLiteral("/applications/norvanta.desktop")));
    EXPECT_TRUE(desktop::MimePackagePath(Drawing()).endsWith(QStringLiteral("/mime/packages/norvanta.xml")));

    DesktopIntegrationResult first = desktop::Install(Drawing(), false);
    EXPECT_TRUE(first.ok);
    EXPECT_TRUE(first.desktopEntryWritten);
    EXPECT_TRUE(first.mimeTypeWritten);
    const QByteArray entry = testsupport::ReadBytes(desktop::DesktopEntryPath(Drawing()));
    // The percent sign is doubled, as a single one starts a field code. The quote gets a backslash
    // for the quoting, and that backslash is doubled because the entry's string values have
    // escapes of their own.
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/My Apps/nor%%van\\\\\"ta\" %F\n")) << entry.constData();
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-norvanta-drawing;\n"));
    const QByteArray mime = testsupport::ReadBytes(desktop::MimePackagePath(Drawing()));
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-norvanta-drawing\">"));
    EXPECT_TRUE(mime.contains("<comment>Norvanta Document</comment>"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.sxe\"/>"));

    const QDateTime written = QFileInfo(desktop::DesktopEntryPath(Drawing())).lastModified();
    DesktopIntegrationResult second = desktop::Install(Drawing(), false);
    EXPECT_TRUE(second.ok);
    EXPECT_FALSE(second.desktopEntryWritten);
    EXPECT_FALSE(second.mimeTypeWritten);
    // An unchanged time shows that the file was left alone, beyond what the result flags say.
    EXPECT_EQ(QFileInfo(desktop::DesktopEntryPath(Drawing())).lastModified(), written);

    // Only the MIME package is changed, so the next call must restore that one and leave the entry
    // as it is.
    ASSERT_TRUE(Write(desktop::MimePackagePath(Drawing()), "edited"));
    DesktopIntegrationResult third = desktop::Install(Drawing(), false);
    EXPECT_TRUE(third.mimeTypeWritten);
    EXPECT_FALSE(third.desktopEntryWritten);
    EXPECT_EQ(testsupport::ReadBytes(desktop::MimePackagePath(Drawing())), mime);
}

// The entry had no icon and only the open command; the file type registers print beside open.
TEST(DesktopIntegrationTest, TheEntryNamesItsIconAndAPrintAction)
{
    DesktopFileType type = Drawing();
    // The size of the image decides the folder the icon goes to, 32x32 here.
    type.icon = QImage(32, 32, QImage::Format_ARGB32);
    type.icon.fill(QColor(32, 96, 192));
    type.printOption = QStringLiteral("--print");
    type.printActionName = QStringLiteral("Print");
    QFile::remove(desktop::IconPath(type));
    QFile::remove(desktop::DesktopEntryPath(type));

    const DesktopIntegrationResult first = desktop::Install(type, false);
    EXPECT_TRUE(first.ok);
    EXPECT_TRUE(first.iconWritten);
    EXPECT_TRUE(desktop::IconPath(type).endsWith(QStringLiteral("/icons/hicolor/32x32/apps/norvanta.png")));
    EXPECT_EQ(QImage(desktop::IconPath(type)).pixelColor(16, 16), QColor(32, 96, 192));
    const QByteArray entry = testsupport::ReadBytes(desktop::DesktopEntryPath(type));
    EXPECT_TRUE(entry.contains("\nIcon=norvanta\n")) << entry.constData();
    EXPECT_TRUE(entry.contains("\nActions=print;\n"));
    // The action's group comes last in the file. It takes a single file with %f, where the open
    // command takes a list with %F.
    EXPECT_TRUE(entry.endsWith("\n[Desktop Action print]\nName=Print\n"
                               "Exec=\"/opt/My Apps/nor%%van\\\\\"ta\" --print %f\n"))
        << entry.constData();
    EXPECT_FALSE(desktop::Install(type, false).iconWritten) << "written only when changed";

    // The semicolon and the space make it more than one plain option, so the whole installation is
    // refused.
    type.printOption = QStringLiteral("--print; rm");
    EXPECT_FALSE(desktop::Install(type, false).ok) << "an option that is no plain option";
}

TEST(DesktopIntegrationTest, RefusesTextsThatWouldBreakTheFiles)
{
    DesktopFileType broken = Drawing();
    // Written as it is, the line break would end the name and begin an Exec line of its own.
    broken.applicationName = QStringLiteral("Nor\nExec=evil");
    DesktopFileType badType = Drawing();
    // The quote and the bracket would close the attribute and the tag in the MIME package.
    badType.mimeType = QStringLiteral("application/x\"><evil");
    for (const DesktopFileType& type : {broken, badType}) {
        const DesktopIntegrationResult result = desktop::Install(type, false);
        EXPECT_FALSE(result.ok);
        // A refusal comes before either file is written, even when only one of them would have
        // been broken.
        EXPECT_FALSE(result.desktopEntryWritten || result.mimeTypeWritten);
    }
}

} // namespace
