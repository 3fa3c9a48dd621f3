/*
 * Opens the storage reader or writer in the constructor and keeps the result in m_open, which both
 * read methods check first.
 */
#include "TextFile.h"

CTextFileRead::CTextFileRead(const QString& path)
    : m_open(m_reader.Init(path))
{
}

bool CTextFileRead::ReadLine(QString& line)
{
    return m_open && m_reader.ReadLine(line);
}

bool CTextFileRead::Read(QString& text)
{
    if (!m_open)
        return false;
    text = m_reader.ReadRest();
    // ReadRest leaves line ends as they stand. A "\r" inside a line stays: "a\rb\r" becomes
    // "a\rb\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\r')))
        text.back() = QLatin1Char('\n');
    return true;
}

CTextFileWrite::CTextFileWrite(const QString& path)
    : m_open(m_writer.Init(path))
{
}

bool CTextFileWrite::Close()
{
    m_open = false;
    return m_writer.Finish();
}
