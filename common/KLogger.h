#pragma once

#include <QString>

#include <functional>

// The program's log. Entries at or below the write level (10 error, 20 warning, 30 information) are
// appended to a per-user log file; level 0 writes nothing. Callers go on after logging.
class KLogger {
public:
    enum Level { kOff = 0, kError = 10, kWarning = 20, kInformation = 30 };

    struct Entry {
        int level = 0;
        QString message;
        QString sourceFile;
        int line = 0;
        QString version;
    };
    // Receives every entry that passes the write level instead of the file (tests capture with it).
    using Sink = std::function<void(const Entry&)>;

    // Names the log file after the application and reads the write level from the settings
    // (logging/log_write_level); values other than 0, 10, 20 and 30 fall back to the default.
    static void Init(const QString& application);
    static void Log(int level, const QString& message, const char* sourceFile, int line, const QString& version);
    static QString GetProductVersion();

    static int GetLogWriteLevel();
    static void SetLogWriteLevel(int level);
    // The log file; empty before Init.
    static QString GetPath();
    // Closes and deletes the log file; the next entry makes it again. True when no file is left.
    static bool DeleteLog();

    // Returns the previous sink; an empty sink sends entries to the file again.
    static Sink SetSink(Sink sink);

    static constexpr int kDefaultWriteLevel = kError;
    // Longer messages are cut to this many characters (and "..."), so that no input can flood the log.
    static constexpr qsizetype kMaxMessageLength = 300;
};

// Logs a message at a level with the caller's source file and line.
#define NV_LOG(level, message) KLogger::Log((level), (message), __FILE__, __LINE__, KLogger::GetProductVersion())
// Logs an unexpected state at level 10 with an empty message; the source file and line identify it.
#define NV_LOG_ERROR() NV_LOG(KLogger::kError, QString())
