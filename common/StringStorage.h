#pragma once

#include <QFile>
#include <QString>
#include <QStringView>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <memory>
#include <optional>

class QSaveFile;

// Line text storage: every text form of the programs is written as strings and read back as lines.
//
// Lines: a text is split at each "\n"; a "\r" just before it, or at the very end of the text, belongs to
// the line end. The text after the last "\n" is a line only when it is not empty, so "" has no lines,
// "a" and "a\n" have the line "a", "a\n\n" has "a" and "", "\n" has one empty line. A "\r" that ends a
// line is therefore lost; texts that must keep every "\r" encode it (see EncodeHtml).

class IStringDocRead {
public:
    virtual ~IStringDocRead() = default;
    // The next line without its line end; false after the last.
    virtual bool ReadLine(QString& line) = 0;
};

class IStringDocWrite {
public:
    virtual ~IStringDocWrite() = default;
    // Appends the text unchanged; callers add every "\n".
    virtual void Write(const QString& text) = 0;
    // A string of at least `size` characters, shared with nobody, whose memory a writer that hands its
    // text on in pieces may fill and write next instead of allocating one; empty when there is none.
    virtual QString TakeSpare(qsizetype /*size*/) { return {}; }
    // The same for a piece that is no string of its own (a line built on the stack). A writer that
    // gathers its text in a buffer of its own (SetBuffer) takes it there without a call.
    void WritePiece(QStringView text)
    {
        if (text.size() > m_room) {
            WriteOverflow(text);
            return;
        }
        // Pieces are mostly a few characters: a loop beats a call of the library's copy.
        const char16_t* from = text.utf16();
        for (qsizetype i = 0; i < text.size(); ++i)
            m_next[i] = from[i];
        m_next += text.size();
        m_room -= text.size();
    }
    // Room for count characters at the end of the writer's buffer, to be taken by Commit; null for a
    // writer without one.
    char16_t* Reserve(qsizetype count) { return count <= m_room || MakeRoom(count) ? m_next : nullptr; }
    void Commit(qsizetype count)
    {
        m_next += count;
        m_room -= count;
    }

protected:
    // A piece that does not fit the buffer, or any piece of a writer without one.
    virtual void WriteOverflow(QStringView text) { Write(text.toString()); }
    // Makes room for count characters in the buffer; false when there is none to make.
    virtual bool MakeRoom(qsizetype) { return false; }
    // The free part of the buffer that WritePiece and Reserve fill.
    void SetBuffer(char16_t* next, qsizetype room)
    {
        m_next = next;
        m_room = room;
    }
    char16_t* BufferEnd() const { return m_next; }

private:
    char16_t* m_next = nullptr;
    qsizetype m_room = 0;
};

// The readers' one line splitting, over text that arrives in pieces (a whole string, the items of a
// list, decoded blocks of a file); lines may run across pieces.
class KStringDocReadBase : public IStringDocRead {
public:
    bool ReadLine(QString& line) final;
    // Everything not read yet, exactly as it stands (line ends included); afterwards nothing is left.
    QString ReadRest();

protected:
    // The next piece of text; false when none is left.
    virtual bool NextChunk(QString& chunk) = 0;
    void ResetBuffer();

private:
    QString m_buffer;
    qsizetype m_pos = 0;     // start of the unread text in m_buffer
    qsizetype m_scanned = 0; // no "\n" between m_pos and here
};

class KStringStringRead : public KStringDocReadBase {
public:
    explicit KStringStringRead(const QString& text);

protected:
    bool NextChunk(QString& chunk) override;

private:
    QString m_text;
    bool m_given = false;
};

class KStringStringWrite : public IStringDocWrite {
public:
    void Write(const QString& text) override { m_text += text; }
    const QString& GetString() const { return m_text; }

protected:
    void WriteOverflow(QStringView text) override { m_text += text; }

private:
    QString m_text;
};

// Reads the lines of the items' concatenation: an item is one written string, not one line, so an item
// may hold several lines or part of one (what KCommonStorageWriteStringList makes). A list of bare lines
// (without "\n") reads as one long line.
class KCommonStorageReadStringList : public KStringDocReadBase {
public:
    explicit KCommonStorageReadStringList(const QStringList& items);

protected:
    bool NextChunk(QString& chunk) override;

private:
    QStringList m_items;
    qsizetype m_next = 0;
};

// Each Write call becomes one item. The items of an old list may be given as spares: their memory is
// taken again instead of fresh memory (a discarded undo snapshot's, for the next one).
class KCommonStorageWriteStringList : public IStringDocWrite {
public:
    KCommonStorageWriteStringList() = default;
    explicit KCommonStorageWriteStringList(QStringList spares) : m_spares(std::move(spares)) {}

    void Write(const QString& text) override { m_items.append(text); }
    QString TakeSpare(qsizetype size) override;
    const QStringList& GetStringList() const { return m_items; }

private:
    QStringList m_spares;
    QStringList m_items;
};

// Reads a text file in UTF-8 (with or without a BOM) or in UTF-16 LE or BE with a BOM. Invalid bytes
// read as U+FFFD.
class KCommonStorageUnicodeFileRead : public KStringDocReadBase {
public:
    // False when the path is not a regular file that can be opened for reading. Starts over when called
    // again.
    bool Init(const QString& path);

protected:
    bool NextChunk(QString& chunk) override;

private:
    QFile m_file;
    std::optional<QStringDecoder> m_decoder; // chosen by the first block's BOM
};

// Writes UTF-8 without a BOM into a temporary file beside the target, which replaces the target only
// when everything was written: a failed save leaves the old file as it was.
class KCommonStorageUnicodeFileWrite : public IStringDocWrite {
public:
    KCommonStorageUnicodeFileWrite();
    // Finishes a file that is still open (the failure is logged, as nobody is left to tell).
    ~KCommonStorageUnicodeFileWrite() override;
    KCommonStorageUnicodeFileWrite(const KCommonStorageUnicodeFileWrite&) = delete;
    KCommonStorageUnicodeFileWrite& operator=(const KCommonStorageUnicodeFileWrite&) = delete;

    // False when the file cannot be created. A file still open from an earlier Init is discarded.
    bool Init(const QString& path);
    void Write(const QString& text) override;
    // Puts the file in place; false when anything failed (the target is then untouched). Closes the
    // writer: a second call, or one without a successful Init, gives false.
    bool Finish();
    // Discards what was written; the target is untouched.
    void Cancel();
    // Why the last Init or Finish failed, in the system's words; empty after a success.
    QString GetErrorString() const { return m_error; }

private:
    std::unique_ptr<QSaveFile> m_file;
    QString m_error;
    QStringEncoder m_encoder;
    bool m_failed = false;
};
