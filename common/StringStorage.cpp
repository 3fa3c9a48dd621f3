/*
 * Turns text that arrives in pieces into lines, and writes text out as a list of pieces or as a
 * UTF-8 file. ReadLine searches one buffer and asks the subclass's NextChunk for more only when
 * the buffer holds no further line end; the string, list and file readers differ just in where
 * their pieces come from. The file writer gathers into a QSaveFile between Init and Finish, and
 * remembers a failed write so that Finish does not commit.
 */
#include "StringStorage.h"

#include "KLogger.h"

#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace {

constexpr qint64 kReadBlockBytes = 64 * 1024;

void ChopLineEnd(QString& line)
{
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
}

void LogFileError(const QString& what, const QString& path, const QString& reason)
{
    NV_LOG(KLogger::kWarning, QStringLiteral("%1 %2: %3").arg(what, path, reason));
}

} // namespace

bool KStringDocReadBase::ReadLine(QString& line)
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf(QLatin1Char('\n'), m_scanned);
        if (end >= 0) {
            // With 100 characters in the buffer and the line end at 80, 20 < 80 holds, and only
            // the 19 characters after it are copied.
            if (m_pos == 0 && m_buffer.size() - end < end) {
                // A line that fills most of the buffer (a huge text line) is taken over, not copied.
                line = std::move(m_buffer);
                m_buffer = line.mid(end + 1);
                line.truncate(end);
                m_scanned = 0;
            } else {
                line = m_buffer.mid(m_pos, end - m_pos);
                m_pos = m_scanned = end + 1;
            }
            ChopLineEnd(line);
            return true;
        }
        // All the text held has been searched, so the next pass starts in the new piece and a line
        // across many pieces is not searched again from its beginning.
        m_scanned = m_buffer.size();

        QString chunk;
        if (!NextChunk(chunk)) {
            if (m_pos >= m_buffer.size()) {
                ResetBuffer();
                return false;
            }
            line = m_pos == 0 ? std::move(m_buffer) : m_buffer.mid(m_pos);
            ResetBuffer();
            ChopLineEnd(line);
            return true;
        }
        // Dropping the lines already given keeps the buffer down to one unfinished line plus the
        // new piece; m_scanned moves along by the same amount.
        if (m_pos > 0) {
            m_buffer.remove(0, m_pos);
            m_scanned -= m_pos;
            m_pos = 0;
        }
        // Taking over the first piece shares it instead of copying a whole text.
        if (m_buffer.isEmpty())
            m_buffer = chunk;
        else
            m_buffer += chunk;
    }
}

QString KStringDocReadBase::ReadRest()
{
    QString rest = m_buffer.mid(m_pos);
    ResetBuffer();
    QString chunk;
    while (NextChunk(chunk))
        rest += chunk;
    return rest;
}

void KStringDocReadBase::ResetBuffer()
{
    m_buffer.clear();
    m_pos = 0;
    m_scanned = 0;
}

KStringStringRead::KStringStringRead(const QString& text)
    : m_text(text)
{
}

bool KStringStringRead::NextChunk(QString& chunk)
{
    if (m_given)
        return false;
    m_given = true;
    // The text is given away here, so m_given and not its length tells that nothing is left.
    chunk = std::move(m_text);
    return true;
}

KCommonStorageReadStringList::KCommonStorageReadStringList(const QStringList& items)
    : m_items(items)
{
}

QString KCommonStorageWriteStringList::TakeSpare(qsizetype size)
{
    // A spare that is still shared or too small is dropped for good, not kept for a later call.
    // The one returned still holds old characters, which the caller has to overwrite.
    while (!m_spares.isEmpty()) {
        QString spare = m_spares.takeLast();
        if (spare.isDetached() && spare.capacity() >= size) {
            spare.resize(size);
            return spare;
        }
    }
    return {};
}

bool KCommonStorageReadStringList::NextChunk(QString& chunk)
{
    if (m_next >= m_items.size())
        return false;
    chunk = m_items.at(m_next++);
    return true;
}

bool KCommonStorageUnicodeFileRead::Init(const QString& path)
{
    m_file.close();
    // The decoder holds the encoding chosen by the previous file's BOM, so it has to go with that
    // file.
    m_decoder.reset();
    ResetBuffer();
    // Devices and pipes may never end.
    if (!QFileInfo(path).isFile())
        return false;
    m_file.setFileName(path);
    return m_file.open(QIODevice::ReadOnly);
}

bool KCommonStorageUnicodeFileRead::NextChunk(QString& chunk)
{
    if (!m_file.isOpen())
        return false;
    QByteArray bytes = m_file.read(kReadBlockBytes);
    if (bytes.isEmpty()) {
        m_file.close();
        return false;
    }
    // Made once per file and then kept, so that a character cut by the edge of a block is
    // completed from the next one.
    if (!m_decoder) {
        QStringConverter::Encoding encoding = QStringConverter::Utf8;
        qsizetype bomBytes = 0;
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            bomBytes = 3;
        } else if (bytes.startsWith("\xFF\xFE")) {
            encoding = QStringConverter::Utf16LE;
            bomBytes = 2;
        } else if (bytes.startsWith("\xFE\xFF")) {
            encoding = QStringConverter::Utf16BE;
            bomBytes = 2;
        }
        bytes.remove(0, bomBytes);
        // The BOM is gone already; a second U+FEFF is text.
        m_decoder.emplace(encoding, QStringConverter::Flag::ConvertInitialBom);
    }
    chunk = (*m_decoder)(bytes);
    return true;
}

KCommonStorageUnicodeFileWrite::KCommonStorageUnicodeFileWrite() = default;

KCommonStorageUnicodeFileWrite::~KCommonStorageUnicodeFileWrite()
{
    // Destruction commits the file; a writer whose text is to be given up needs Cancel first.
    if (m_file)
        Finish();
}

bool KCommonStorageUnicodeFileWrite::Init(const QString& path)
{
    Cancel();
    m_failed = false;
    m_error.clear();
    // A fresh encoder, so that half a surrogate pair left from an earlier file cannot run into
    // this one.
    m_encoder = QStringEncoder(QStringConverter::Utf8);
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        m_error = file->errorString();
        LogFileError(QStringLiteral("cannot create"), path, m_error);
        return false;
    }
    m_file = std::move(file);
    return true;
}

void KCommonStorageUnicodeFileWrite::Write(const QString& text)
{
    if (!m_file || m_failed)
        return;
    // The stateful encoder keeps a surrogate pair whole when a caller splits it between two writes.
    const QByteArray bytes = m_encoder(text);
    if (m_file->write(bytes) != bytes.size())
        m_failed = true;
}

bool KCommonStorageUnicodeFileWrite::Finish()
{
    if (!m_file)
        return false;
    const bool ok = !m_failed && m_file->commit();
    if (!ok) {
        // The reason has to be read before the reset below destroys the file object.
        m_error = m_file->errorString();
        LogFileError(QStringLiteral("cannot write"), m_file->fileName(), m_error);
    }
    // A QSaveFile that was not committed removes its temporary file.
    m_file.reset();
    return ok;
}

void KCommonStorageUnicodeFileWrite::Cancel()
{
    m_file.reset();
}
