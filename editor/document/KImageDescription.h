#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>

class IStringDocRead;
class IStringDocWrite;

// The bytes of a picture file, kept once per document under a name (a GUID text the repository gives)
// and embedded in the drawing text as Base64.
class KImageDescription {
public:
    // Format codes of the picture decoder.
    static constexpr int kFormatDetect = 0;
    static constexpr int kFormatBmp = 1;
    static constexpr int kFormatGif = 2;
    static constexpr int kFormatJpeg = 3;
    static constexpr int kFormatPng = 4;
    static constexpr int kFormatIco = 5;
    static constexpr int kFormatTga = 6;
    static constexpr int kFormatPcx = 7;
    static constexpr int kFormatWbmp = 8;
    static constexpr int kFormatWmf = 9;

    // Larger picture files are not loaded, and records that would decode to more are refused.
    static constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;

    static constexpr QLatin1String kTag{"<KImageDesc>"};
    static constexpr QLatin1String kEndTag{"</KImageDesc>"};

    // Reads the whole file, bytes as they are; the type comes from the extension. False (with an error
    // logged and the description unchanged) when the file cannot be read or is larger than kMaxBytes.
    bool LoadFromFile(const QString& path);
    // Reads the record after its tag line: name, type, Base64 text and the end tag. False, with the
    // description unchanged, when the text ends early, the end tag is not exactly kEndTag, the name is
    // empty or the Base64 text is damaged or too long. A description read so has the byte count 0.
    bool FromTokens(IStringDocRead& in);
    // The record, tag line first, every line ended by "\n".
    bool WriteToString(IStringDocWrite& out) const;

    // The same bytes: equal byte counts and equal contents (a shared beginning is not enough). A
    // description read from text, whose byte count is 0, is the same only as another read from text.
    bool IsSame(const KImageDescription& other) const;

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    int GetType() const { return m_type; }
    // The number of file bytes loaded; 0 for a description read from text.
    int GetByteCount() const { return m_byteCount; }
    // Standard Base64 ("=" filled) on one line.
    const QString& GetBase64() const { return m_base64; }
    // The picture's bytes: those loaded, or those the record holds.
    QByteArray GetBytes() const;

    // The format code of a file's extension (the text after the last ".", or the whole path without one;
    // letter case ignored): bmp, gif, jpg, png and wmf; anything else ("jpeg" too) logs an error and gives
    // kFormatDetect, with which the decoder tries its formats by content.
    static int TypeFromExtension(const QString& path);

private:
    QString m_name;
    int m_type = kFormatDetect;
    int m_byteCount = 0;
    QString m_base64;
    QByteArray m_bytes; // only when loaded from a file
};
