/*
 * Filters messages by level and passes each one on to a sink or, as one tab-separated line, to the
 * application's log file. All functions share the one LoggerState behind State: Init sets its path
 * and level, Log reads them, and OpenFile keeps the file open between entries. Before Init the
 * path is empty, so entries can reach only a sink.
 */
#include "KLogger.h"

#include "platform/framework/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

struct LoggerState {
    QString path;
    int writeLevel = KLogger::kDefaultWriteLevel;
    KLogger::Sink sink;
    // Kept open between entries: opening the file for each one made a reader that logs many lines slow.
    std::unique_ptr<QFile> file;
};

// The open log file, opened again when the path changed or the file was removed behind our back.
QFile* OpenFile(LoggerState& state)
{
    if (state.file && state.file->fileName() == state.path && QFileInfo::exists(state.path))
        return state.file.get();
    // Let go before the new file is tried, so a failed open leaves no old file behind and the next
    // entry tries again.
    state.file.reset();
    // Opening a file does not create its directories.
    QDir().mkpath(QFileInfo(state.path).absolutePath());
    auto file = std::make_unique<QFile>(state.path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return nullptr;
    state.file = std::move(file);
    return state.file.get();
}

LoggerState& State()
{
    // Made at the first call, so logging works even before Init or while other statics are being
    // built.
    static LoggerState state;
    return state;
}

bool IsValidLevel(int level)
{
    return level == KLogger::kOff || level == KLogger::kError || level == KLogger::kWarning ||
           level == KLogger::kInformation;
}

QString LevelName(int level)
{
    switch (level) {
    case KLogger::kError: return QStringLiteral("error");
    case KLogger::kWarning: return QStringLiteral("warning");
    case KLogger::kInformation: return QStringLiteral("info");
    default: return QString::number(level);
    }
}

} // namespace

void KLogger::Init(const QString& application)
{
    LoggerState& state = State();
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An already open file is not touched here; OpenFile sees that its name differs and changes
    // over at the next entry.
    state.path = QDir(dataHome).filePath(QStringLiteral("Norvanta/%1.log").arg(application));

    QSettings settings = SettingsStore();
    bool ok = false;
    const int level = settings.value(QStringLiteral("logging/log_write_level"), kDefaultWriteLevel).toInt(&ok);
    state.writeLevel = ok && IsValidLevel(level) ? level : kDefaultWriteLevel;
}

void KLogger::Log(int level, const QString& message, const char* sourceFile, int line, const QString& version)
{
    LoggerState& state = State();
    // Larger numbers are less serious. kOff needs its own test, because an entry of level 0 or
    // below would pass the comparison.
    if (state.writeLevel == kOff || level > state.writeLevel)
        return;
    Entry entry{level, message.size() <= kMaxMessageLength ? message : message.left(kMaxMessageLength) + QStringLiteral("..."),
                QString::fromUtf8(sourceFile ? sourceFile : ""), line, version};
    if (state.sink) {
        // The sink gets the shortened message with its line breaks as they are; they are replaced
        // only for the file.
        state.sink(entry);
        return;
    }
    if (state.path.isEmpty())
        return;
    QFile* file = OpenFile(state);
    if (!file)
        return;
    // One entry a line; a message's own line breaks are kept visible but cannot start a new entry.
    QString text = entry.message;
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const QString record = QStringLiteral("%1\t%2\t%3\t%4:%5\t%6\n")
                               .arg(QDateTime::currentDateTime().toString(Qt::ISODate), LevelName(level), text,
                                    QFileInfo(entry.sourceFile).fileName())
                               .arg(line)
                               .arg(version);
    file->write(record.toUtf8());
    // The file stays open, so without this an entry could wait in the buffer and be lost if the
    // program ended abruptly.
    file->flush();
}

QString KLogger::GetProductVersion()
{
    return QStringLiteral("4.0.0");
}

int KLogger::GetLogWriteLevel()
{
    return State().writeLevel;
}

void KLogger::SetLogWriteLevel(int level)
{
    // An unknown level is ignored and the old one stays, whereas Init falls back to the default.
    if (IsValidLevel(level))
        State().writeLevel = level;
}

QString KLogger::GetPath()
{
    return State().path;
}

bool KLogger::DeleteLog()
{
    LoggerState& state = State();
    // Closed first, because some platforms refuse to remove an open file.
    state.file.reset();
    return state.path.isEmpty() || !QFile::exists(state.path) || QFile::remove(state.path);
}

KLogger::Sink KLogger::SetSink(Sink sink)
{
    // The old sink is handed back so that a caller can put it in place again.
    Sink previous = std::move(State().sink);
    State().sink = std::move(sink);
    return previous;
}
