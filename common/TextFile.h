#pragma once

#include "common/StringStorage.h"

#include <QString>

// Plain text files (lists and reports for other programs). They are read as the line storage reads
// files (UTF-8 with or without a BOM, UTF-16 with a BOM, "\r\n" or "\n") and always written in UTF-8
// without a BOM, the only encoding the programs write.
class CTextFileRead {
public:
    explicit CTextFileRead(const QString& path);

    bool IsOpen() const { return m_open; }
    // The next line without its line end; false after the last (or when the file is not open).
    bool ReadLine(QString& line);
    // The rest of the file, each line end ("\r\n", "\n", a final "\r") given as "\n"; false when the file
    // is not open.
    bool Read(QString& text);

private:
    KCommonStorageUnicodeFileRead m_reader;
    bool m_open = false;
};

// The file replaces the target when it is closed or destroyed, and only if everything was written.
class CTextFileWrite {
public:
    explicit CTextFileWrite(const QString& path);

    bool IsOpen() const { return m_open; }
    void Write(const QString& text) { m_writer.Write(text); }
    void WriteEndl() { m_writer.Write(QStringLiteral("\n")); }
    // False when anything failed; the target is then untouched. Later writes go nowhere.
    bool Close();

private:
    KCommonStorageUnicodeFileWrite m_writer;
    bool m_open = false;
};
