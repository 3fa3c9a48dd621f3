#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/imaging/ImageDecoder.h"

#include <QByteArray>
#include <QImage>
#include <QLatin1String>
#include <QString>

class DeviceContext;
class IStringDocRead;
class IStringDocWrite;

// The bytes of a picture file, kept once per document under a name (a GUID text the repository gives)
// and embedded in the drawing text as Base64.
class KImageDescription {
public:
    // Format codes of the picture decoder.
    static constexpr int kFormatDetect = imaging::kTypeDetect;
    static constexpr int kFormatBmp = imaging::kTypeBmp;
    static constexpr int kFormatGif = imaging::kTypeGif;
    static constexpr int kFormatJpeg = imaging::kTypeJpeg;
    static constexpr int kFormatPng = imaging::kTypePng;
    static constexpr int kFormatIco = 5;
    static constexpr int kFormatTga = 6;
    static constexpr int kFormatPcx = 7;
    static constexpr int kFormatWbmp = 8;
    static constexpr int kFormatWmf = imaging::kTypeWmf;

    // Larger picture files are not loaded, and records that would decode to more are refused.
    static constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;

    static constexpr QLatin1String kTag{"<KImageDesc>"};
    static constexpr QLatin1String kEndTag{"</KImageDesc>"};

    // Reads the whole file, bytes as they are; the type comes from the extension. False (with an error
    // logged and the description unchanged) when the file cannot be read or is larger than kMaxBytes.
    bool LoadFromFile(const QString& path);
    // Reads the record after its tag line: name, type, Base64 text and the end tag. False, with the
    // description unchanged, when the text ends early, the end tag is not exactly kEndTag, the name is
    // empty or the Base64 text is too long or holds a carriage return. A Base64 text that does not
    // decode is kept as it stands (logged), so that the drawing is written back with it; its picture is
    // then empty. A description read so has the byte count 0.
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
    // The picture's bytes: those loaded, or those the record's Base64 text holds (empty when the text
    // is no strict Base64: the RFC 4648 alphabet in whole groups of four, "=" only to fill the last).
    QByteArray GetBytes() const;

    // The decoded picture, decoded on first use and kept; null (logged once) when the bytes do not
    // decode. A picture of no pixels does not decode.
    const QImage& GetImage() const;
    bool HasPicture() const { return !GetImage().isNull(); }
    // In pixels; 0 without a picture.
    int GetWidth() const { return GetImage().width(); }
    int GetHeight() const { return GetImage().height(); }
    // Pictures are kept decoded by their format code and Base64 text (up to 256 MiB of pictures that no
    // description shows any more), so that undo, which reads every description anew, decodes none of
    // them again. This forgets them all.
    static void ForgetRecentPictures();
    // The picture stretched into the box as it stands (an inverted box mirrors it); without a picture
    // an error is logged and nothing is painted.
    void Draw(DeviceContext* dc, const Rect& box) const;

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
    mutable QImage m_image;
    mutable bool m_decoded = false;
};

// The bytes of a strict Base64 text (see GetBytes); false, with bytes unchanged, for any other text.
bool DecodeBase64Strictly(QStringView text, QByteArray& bytes);
