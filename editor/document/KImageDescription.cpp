#include "editor/document/KImageDescription.h"

#include "common/KLogger.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"

#include "platform/gdi/DeviceContext.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

constexpr qsizetype kMaxBase64Length = (KImageDescription::kMaxBytes + 2) / 3 * 4;

// The value of each Base64 character, -1 for every other.
constexpr std::array<qint8, 128> kBase64Values = [] {
    std::array<qint8, 128> values{};
    values.fill(-1);
    for (int i = 0; i < 26; ++i) {
        values[size_t('A' + i)] = qint8(i);
        values[size_t('a' + i)] = qint8(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        values[size_t('0' + i)] = qint8(52 + i);
    values[size_t('+')] = 62;
    values[size_t('/')] = 63;
    return values;
}();

} // namespace

bool DecodeBase64Strictly(QStringView text, QByteArray& bytes)
{
    if (text.size() % 4 != 0)
        return false;
    const qsizetype fill = text.endsWith(u"==") ? 2 : text.endsWith(u'=') ? 1 : 0;
    QByteArray decoded;
    decoded.reserve(text.size() / 4 * 3);
    quint32 group = 0;
    int bits = 0;
    for (qsizetype i = 0; i < text.size() - fill; ++i) {
        const char16_t c = text[i].unicode();
        const int value = c < kBase64Values.size() ? kBase64Values[c] : -1;
        if (value < 0)
            return false;
        group = (group << 6 | quint32(value)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            decoded.append(char((group >> bits) & 0xFF));
        }
    }
    bytes = std::move(decoded);
    return true;
}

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
    m_image = QImage();
    m_decoded = false;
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
        // A carriage return would not read back the same once written.
        name.contains(QLatin1Char('\r')) || base64.contains(QLatin1Char('\r')) || base64.size() > kMaxBase64Length) {
        NV_LOG_ERROR();
        return false;
    }
    const int code = String2Int(type);
    m_name = name;
    m_type = code >= kFormatDetect && code <= kFormatWmf ? code : kFormatDetect;
    m_byteCount = 0;
    m_base64 = base64;
    m_bytes.clear();
    m_image = QImage();
    m_decoded = false;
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
    if (!m_bytes.isEmpty())
        return m_bytes;
    QByteArray bytes;
    if (!DecodeBase64Strictly(m_base64, bytes))
        NV_LOG(KLogger::kError, QStringLiteral("picture %1: no Base64 text").arg(m_name));
    return bytes;
}

const QImage& KImageDescription::GetImage() const
{
    if (!m_decoded) {
        m_decoded = true;
        m_image = imaging::DecodeImage(GetBytes(), m_type);
        if (m_image.isNull())
            NV_LOG(KLogger::kError, QStringLiteral("picture %1 does not decode").arg(m_name));
    }
    return m_image;
}

void KImageDescription::Draw(DeviceContext* dc, const Rect& box) const
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    // A picture that does not decode was logged once, when it was decoded; it is not logged each paint.
    if (HasPicture())
        dc->DrawImage(GetImage(), box);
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
