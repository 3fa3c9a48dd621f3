#include "editor/document/KImageDescription.h"

#include "common/KLogger.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qsizetype kMaxBase64Length = (KImageDescription::kMaxBytes + 2) / 3 * 4;

} // namespace

bool KImageDescription::LoadFromFile(const QString& path)
{
    QFile file(path);
    // Devices and pipes may never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        NV_LOG_ERROR();
        return false;
    }
    const qint64 size = file.size();
    if (size > kMaxBytes) {
        NV_LOG_ERROR();
        return false;
    }
    QByteArray bytes = file.read(kMaxBytes + 1);
    if (bytes.size() != size || bytes.size() > kMaxBytes) {
        NV_LOG_ERROR();
        return false;
    }
    m_bytes = std::move(bytes);
    m_byteCount = static_cast<int>(m_bytes.size());
    m_base64 = QString::fromLatin1(m_bytes.toBase64());
    m_type = TypeFromExtension(path);
    return true;
}

bool KImageDescription::FromTokens(IStringDocRead& in)
{
    QString name;
    QString type;
    QString base64;
    QString end;
    if (!ReadValueLine(in, name) || !ReadValueLine(in, type) || !ReadValueLine(in, base64) || !in.ReadLine(end) ||
        end != kEndTag || name.isEmpty() ||
        // A name with a carriage return would not read back the same once written.
        name.contains(QLatin1Char('\r')) || base64.size() > kMaxBase64Length || base64.size() % 4 != 0) {
        NV_LOG_ERROR();
        return false;
    }
    // Decoded only to prove the text whole; the decoder decodes it again when it needs the picture.
    if (!QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors)) {
        NV_LOG_ERROR();
        return false;
    }
    const int code = String2Int(type);
    m_name = name;
    m_type = code >= kFormatDetect && code <= kFormatWmf ? code : kFormatDetect;
    m_byteCount = 0;
    m_base64 = base64;
    m_bytes.clear();
    return true;
}

bool KImageDescription::WriteToString(IStringDocWrite& out) const
{
    const QLatin1Char lineEnd('\n');
    out.Write(kTag + lineEnd + m_name + lineEnd + Int2String(m_type) + lineEnd + m_base64 + lineEnd + kEndTag +
              lineEnd);
    return true;
}

bool KImageDescription::IsSame(const KImageDescription& other) const
{
    return m_byteCount == other.m_byteCount && m_base64 == other.m_base64;
}

QByteArray KImageDescription::GetBytes() const
{
    return m_bytes.isEmpty() ? QByteArray::fromBase64(m_base64.toLatin1()) : m_bytes;
}

int KImageDescription::TypeFromExtension(const QString& path)
{
    const QString extension = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (extension == QLatin1String("bmp"))
        return kFormatBmp;
    if (extension == QLatin1String("jpg"))
        return kFormatJpeg;
    if (extension == QLatin1String("png"))
        return kFormatPng;
    if (extension == QLatin1String("gif"))
        return kFormatGif;
    if (extension == QLatin1String("wmf"))
        return kFormatWmf;
    NV_LOG_ERROR();
    return kFormatDetect;
}
