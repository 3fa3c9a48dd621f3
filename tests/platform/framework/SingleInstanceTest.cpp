/*
 * Checks that one running instance takes file paths from later ones over a local socket, and that
 * the message format refuses broken input. The fixture starts a first instance on a fresh server
 * name and collects each path list its handler gets in m_received. A second instance, or a raw
 * socket writing bytes of its own, then sends to that name. Both run in one thread, so nothing
 * reaches the handler until DeliverUntil runs the event loop. The last test calls the encoder and
 * decoder directly, without a socket.
 */
#include "platform/framework/SingleInstance.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QUuid>
#include <QtEndian>

#include <functional>

namespace {

// Each fixture gets its own socket, so tests running side by side never meet. Id128 gives plain
// hex digits without braces or dashes, and twelve of them keep the path short, as Unix limits a
// socket path to about a hundred bytes.
QString UniqueServerName()
{
    return testsupport::TestHome() + QStringLiteral("/si-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// The sending side has written and closed before this is called, so what the first instance is to read
// lies in its socket already: event passes deliver it, without waiting for time to pass.
bool DeliverUntil(const std::function<bool()>& done)
{
    // The condition is tried before each pass, so one that already holds costs nothing, and the
    // bound turns a message that never comes into a failure rather than a hang.
    for (int pass = 0; pass < 1000 && !done(); ++pass)
        QCoreApplication::processEvents();
    return done();
}

// Builds one record by hand, without the encoder: a four-byte big-endian length, then the bytes.
// "abc" becomes 00 00 00 03 61 62 63.
QByteArray Record(const QByteArray& bytes)
{
    char header[4];
    qToBigEndian(static_cast<quint32>(bytes.size()), header);
    return QByteArray(header, 4) + bytes;
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("drawing.sxe"));
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(m_first.Start({}), SingleInstance::Role::First);
        m_first.SetPathHandler([this](const QStringList& paths) { m_received.push_back(paths); });
    }

    QTemporaryDir m_dir;
    QString m_file;
    // Must stay above m_first: members are initialised in the order of declaration, and m_first
    // takes this name.
    QString m_name = UniqueServerName();
    SingleInstance m_first{m_name};
    std::vector<QStringList> m_received;
};

TEST_F(SingleInstanceTest, ALaterStartHandsItsFilesToTheFirst)
{
    EXPECT_TRUE(m_first.IsListening());
    SingleInstance second(m_name);
    // A relative path means something only in the sender's working directory, so the sender has to
    // make it absolute before handing it over.
    const QString relative = QDir::current().relativeFilePath(m_file);
    EXPECT_EQ(second.Start({relative, m_dir.path(), QStringLiteral("/no/such/file.sxe"), QStringLiteral("--print")}),
              SingleInstance::Role::Forwarded);
    EXPECT_FALSE(second.IsListening());
    ASSERT_TRUE(DeliverUntil([this] { return !m_received.empty(); }));
    EXPECT_EQ(m_received.front(), QStringList{m_file}) << "absolute, and only the existing regular file";
}

TEST_F(SingleInstanceTest, RefusesWhatIsNotAPathMessage)
{
    struct Row {
        const char* name;
        QByteArray message;
        int rejected;
        bool taken;
    };
    // A message refused as a whole counts one rejection and delivers nothing. The chopped record
    // still states its full length, so three bytes are missing at its end. In the last row the
    // framing is good: the two bad entries count one each, and the good path after them still
    // arrives.
    const Row rows[] = {
        {"no magic", "open /etc/passwd", 1, false},
        {"a truncated record", QByteArray("NVO1") + Record(m_file.toUtf8()).chopped(3), 1, false},
        {"a record longer than a path may be",
         QByteArray("NVO1") + Record(QByteArray(SingleInstance::kMaxPathBytes + 1, 'a')), 1, false},
        {"a directory and an invalid UTF-8 name are left out",
         QByteArray("NVO1") + Record(m_dir.path().toUtf8()) + Record("/tmp/\xFF\xFE") + Record(m_file.toUtf8()), 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_received.clear();
        // The count runs on over all rows, so each row is judged by the difference.
        const int before = m_first.GetRejectedCount();
        QLocalSocket socket;
        socket.connectToServer(m_name);
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(row.message);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        // The close may be complete already, and waiting on an unconnected socket only gives a
        // warning.
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(1000);
        ASSERT_TRUE(DeliverUntil([&] { return m_first.GetRejectedCount() > before || !m_received.empty(); }));
        // The wait above ends at the first sign of a result; one more pass lets anything that
        // follows it show up before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(m_first.GetRejectedCount() - before, row.rejected);
        EXPECT_EQ(m_received.empty(), !row.taken);
        if (row.taken) {
            EXPECT_EQ(m_received.front(), QStringList{m_file});
        }
    }
}

TEST(SingleInstanceMessageTest, DecodesWhatItEncodes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ünï code.sxe"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QStringList paths;
    // Starts at a value no count can have, so the check for 0 proves that the decoder set it.
    int leftOut = -1;
    ASSERT_TRUE(SingleInstance::DecodeMessage(SingleInstance::EncodeMessage({path}), paths, leftOut));
    EXPECT_EQ(paths, QStringList{path});
    EXPECT_EQ(leftOut, 0);

    QByteArray tooMany("NVO1");
    // The <= is meant: it writes kMaxPaths + 1 records, one more than is allowed, each valid by
    // itself.
    for (int i = 0; i <= SingleInstance::kMaxPaths; ++i)
        tooMany += Record(path.toUtf8());
    EXPECT_FALSE(SingleInstance::DecodeMessage(tooMany, paths, leftOut));
}

} // namespace
