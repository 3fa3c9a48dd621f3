#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

// One running instance per user. The first start listens on a local socket that only its user may
// reach; a later start hands its file arguments to it and ends. All that ever crosses is paths: a
// message is the magic "NVO1" followed by records of a 4-byte big-endian length and that many bytes
// of a UTF-8 path. The first instance takes only absolute paths of existing regular files and drops a
// message that is malformed, oversized or too slow as a whole.
class SingleInstance : public QObject {
public:
    static constexpr int kMaxPaths = 64;
    static constexpr int kMaxPathBytes = 4096;
    static constexpr int kReceiveTimeoutMs = 5000;

    enum class Role {
        First,     // listening: this process is the running instance
        Forwarded, // the paths went to the running instance; this process should end
        Alone      // neither worked; this process runs on by itself
    };

    // The per-user socket: in the user's runtime folder, or named after the user where there is none.
    static QString DefaultServerName();

    explicit SingleInstance(const QString& serverName = DefaultServerName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands the paths (made absolute; arguments that are no existing regular files are left out) to a
    // running instance, or becomes the running instance.
    Role Start(const QStringList& paths);
    bool IsListening() const;

    // Called once for every message taken, with its accepted paths (empty: a plain start, the running
    // instance shows itself).
    void SetPathHandler(std::function<void(const QStringList& paths)> handler) { m_handler = std::move(handler); }
    // Messages dropped as a whole and paths left out of taken messages, for the log and for tests.
    int GetRejectedCount() const { return m_rejected; }

    // The message that carries the paths, as Start sends it.
    static QByteArray EncodeMessage(const QStringList& paths);
    // The accepted paths of a message; false when the message is malformed as a whole.
    static bool DecodeMessage(const QByteArray& message, QStringList& paths, int& leftOut);
    static bool IsAcceptablePath(const QString& path);

private:
    void OnNewConnection();
    void OnMessage(const QByteArray& message);

    QString m_serverName;
    QLocalServer* m_server = nullptr;
    std::function<void(const QStringList&)> m_handler;
    int m_rejected = 0;
};
