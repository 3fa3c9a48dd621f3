/*
 * Decides at start-up whether this process serves open requests or passes its own to a process
 * that already does. Start tries to connect first and listens only when nobody answers, holding a
 * lock file across both steps. On the listening side each connection gathers bytes in its own
 * buffer until the sender disconnects, which marks the end of the message. The bytes then go
 * through OnMessage and DecodeMessage to the path handler. Messages that fail and paths that are
 * skipped add to one rejected count.
 */
#include "SingleInstance.h"

#include "platform/framework/WindowSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtEndian>

namespace {

const QByteArray kMagic("NVO1");
constexpr int kRecordHeader = 4;
// The largest well-formed message: 4 + 64 * (4 + 4096) = 262404 bytes. The receiver gives up on a
// connection as soon as its buffer grows past this.
constexpr qsizetype kMaxMessage = 4 + SingleInstance::kMaxPaths * (kRecordHeader + SingleInstance::kMaxPathBytes);
constexpr int kConnectTimeoutMs = 1000;
constexpr int kSendTimeoutMs = 3000;
constexpr int kLockTimeoutMs = 5000;

QString LockPath(const QString& serverName)
{
    // An absolute server name is itself a path, so the lock lies beside it; a bare name gets its
    // lock in the temporary folder.
    if (QFileInfo(serverName).isAbsolute())
        return serverName + QLatin1String(".lock");
    return QDir::temp().filePath(serverName + QLatin1String(".lock"));
}

} // namespace

QString SingleInstance::DefaultServerName()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QLatin1String("/norvanta-instance");
    QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    // Only characters that are harmless in a file name stay, so "DOM\ann b" becomes "DOMannb" and
    // cannot add a path separator.
    user.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")));
    return QLatin1String("norvanta-instance-") + user;
}

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent)
    , m_serverName(serverName)
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::IsListening() const
{
    return m_server && m_server->isListening();
}

SingleInstance::Role SingleInstance::Start(const QStringList& paths)
{
    // Two starts at the same moment must not both listen: the lock orders them.
    QLockFile lock(LockPath(m_serverName));
    // Without the lock the process may still forward its paths; it just may not become the
    // listener.
    const bool locked = lock.tryLock(kLockTimeoutMs);

    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (socket.waitForConnected(kConnectTimeoutMs)) {
        QStringList sent;
        for (const QString& path : paths) {
            const QString absolute = QFileInfo(path).absoluteFilePath();
            // Paths beyond the first 64 accepted ones are not sent, since the receiver refuses a
            // message with more records as a whole.
            if (IsAcceptablePath(absolute) && sent.size() < kMaxPaths)
                sent.append(absolute);
        }
        // With no paths left the message is the bare magic, which is still sent and reaches the
        // handler as an empty list.
        socket.write(EncodeMessage(sent));
        // The wait also returns false when nothing is pending any more, so an empty write buffer
        // counts as sent too.
        const bool written = socket.waitForBytesWritten(kSendTimeoutMs) || socket.bytesToWrite() == 0;
        socket.disconnectFromServer();
        // The disconnection may already be complete here; waiting is only valid while it is still
        // under way.
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(kSendTimeoutMs);
        if (written)
            return Role::Forwarded;
    }
    // Another start may hold the lock and be about to listen; removing the socket now could take
    // away the one it has just made.
    if (!locked)
        return Role::Alone;
    // Nobody answers: a socket left behind by a crashed instance is in the way.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        qWarning("SingleInstance: cannot listen on %s: %s", qPrintable(m_serverName),
                 qPrintable(m_server->errorString()));
        // Without a server object IsListening reports false and no dead server lingers.
        delete m_server;
        m_server = nullptr;
        return Role::Alone;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    return Role::First;
}

void SingleInstance::OnNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Buffer and flag are shared by the handlers below, which outlive this call; they go when
        // the last handler does.
        auto buffer = std::make_shared<QByteArray>();
        auto done = std::make_shared<bool>(false);
        // Overflow, disconnection and timeout can all end the same connection; the flag lets only
        // the first of them count.
        auto finish = [this, socket, buffer, done](bool complete) {
            if (*done)
                return;
            *done = true;
            if (complete)
                OnMessage(*buffer);
            else
                ++m_rejected;
            // Deletion is deferred because this usually runs inside one of the socket's own
            // signals.
            socket->deleteLater();
        };
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, finish] {
            buffer->append(socket->readAll());
            if (buffer->size() > kMaxMessage) {
                // Finishing comes before the abort, because the abort can emit disconnected, which
                // would otherwise finish the message a second way.
                finish(false);
                socket->abort();
            }
        });
        connect(socket, &QLocalSocket::disconnected, socket, [socket, buffer, finish] {
            buffer->append(socket->readAll());
            finish(buffer->size() <= kMaxMessage);
        });
        // The socket owns the timer, so the timeout disappears with it. Finishing as incomplete
        // first keeps the abort from passing a half-received message on as a whole one.
        windowsystem::StartSingleShot(*socket, kReceiveTimeoutMs, [socket, finish] {
            finish(false);
            socket->abort();
        });
        // A quick sender may have written and gone before the handlers were connected; its
        // disconnected signal will not come again, so the data is taken here.
        if (socket->state() != QLocalSocket::ConnectedState) {
            buffer->append(socket->readAll());
            finish(buffer->size() <= kMaxMessage);
        }
    }
}

void SingleInstance::OnMessage(const QByteArray& message)
{
    QStringList paths;
    int leftOut = 0;
    if (!DecodeMessage(message, paths, leftOut)) {
        ++m_rejected;
        qWarning("SingleInstance: a malformed open request was dropped");
        return;
    }
    m_rejected += leftOut;
    if (m_handler)
        m_handler(paths);
}

QByteArray SingleInstance::EncodeMessage(const QStringList& paths)
{
    QByteArray message = kMagic;
    for (const QString& path : paths) {
        const QByteArray bytes = path.toUtf8();
        if (bytes.isEmpty() || bytes.size() > kMaxPathBytes)
            continue;
        char header[kRecordHeader];
        qToBigEndian(static_cast<quint32>(bytes.size()), header);
        message.append(header, kRecordHeader);
        message.append(bytes);
    }
    return message;
}

bool SingleInstance::DecodeMessage(const QByteArray& message, QStringList& paths, int& leftOut)
{
    paths.clear();
    leftOut = 0;
    if (message.size() > kMaxMessage || !message.startsWith(kMagic))
        return false;
    qsizetype at = kMagic.size();
    int records = 0;
    while (at < message.size()) {
        if (message.size() - at < kRecordHeader || ++records > kMaxPaths)
            return false;
        // For the path "/a/b1" the record is 00 00 00 05 and five bytes: at goes from 4 to 8, then
        // to 13, the end of the message.
        const quint32 length = qFromBigEndian<quint32>(message.constData() + at);
        at += kRecordHeader;
        // The length is checked against the limit while still unsigned, so a huge value cannot
        // turn negative in the cast.
        if (length == 0 || length > static_cast<quint32>(kMaxPathBytes) || message.size() - at < static_cast<qsizetype>(length))
            return false;
        const QByteArray bytes = message.mid(at, length);
        at += length;
        // Stateless makes a character cut off at the end of the record an error instead of leaving
        // it pending.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString path = decoder.decode(bytes);
        if (decoder.hasError() || !IsAcceptablePath(path)) {
            // The record's frame is sound, so just this path is skipped and the following ones are
            // still read.
            ++leftOut;
            continue;
        }
        if (!paths.contains(path))
            paths.append(path);
    }
    return true;
}

bool SingleInstance::IsAcceptablePath(const QString& path)
{
    // The limit counts UTF-8 bytes, not characters, to match the record length.
    if (path.isEmpty() || path.contains(QChar(0)) || path.toUtf8().size() > kMaxPathBytes)
        return false;
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile();
}
