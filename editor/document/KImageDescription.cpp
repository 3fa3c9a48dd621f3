#include "editor/document/KImageDescription.h"

#include "common/KLogger.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"

#include "platform/gdi/DeviceContext.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <iterator>
#include <list>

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

// The pictures decoded last, by format code and Base64 text. Undo reads every description anew from
// its snapshot; finding the picture here costs a comparison of the texts instead of decoding it again.
// The images share their pixels with the descriptions that show them, so only pictures no description
// shows any more take memory of their own, up to the budget.
class RecentPictures {
public:
    static constexpr qint64 kBudgetBytes = qint64(256) << 20;
    static constexpr size_t kMaxPictures = 4096;

    const QImage* Find(const QString& base64, int type)
    {
        for (auto it = m_index.constFind(KeyOf(base64, type)); it != m_index.cend() && it.key() == KeyOf(base64, type);
             ++it) {
            const auto entry = it.value();
            if (entry->type == type && entry->base64 == base64) {
                m_entries.splice(m_entries.begin(), m_entries, entry);
                return &entry->image;
            }
        }
        return nullptr;
    }

    void Add(const QString& base64, int type, const QImage& image)
    {
        m_entries.push_front({base64, type, image});
        m_index.insert(KeyOf(base64, type), m_entries.begin());
        m_bytes += Cost(m_entries.front());
        while (m_entries.size() > 1 && (m_bytes > kBudgetBytes || m_entries.size() > kMaxPictures)) {
            const auto last = std::prev(m_entries.end());
            m_index.remove(KeyOf(last->base64, last->type), last);
            m_bytes -= Cost(*last);
            m_entries.erase(last);
        }
    }

    void Clear()
    {
        m_index.clear();
        m_entries.clear();
        m_bytes = 0;
    }

private:
    struct Entry {
        QString base64;
        int type;
        QImage image;
    };
    using Entries = std::list<Entry>;

    // From the length and both ends only, so that it costs little whatever the size; the whole text is
    // compared before a picture is taken.
    static size_t KeyOf(const QString& base64, int type)
    {
        constexpr qsizetype kEnd = 256;
        const QStringView text(base64);
        return qHashMulti(0, type, text.size(), text.left(kEnd), text.right(kEnd));
    }
    static qint64 Cost(const Entry& entry) { return entry.image.sizeInBytes() + entry.base64.size() * 2; }

    Entries m_entries; // the last used first
    QMultiHash<size_t, Entries::iterator> m_index;
    qint64 m_bytes = 0;
};

RecentPictures& Recent()
{
    static RecentPictures pictures;
    return pictures;
}

} // namespace

bool DecodeBase64Strictly(QStringView text, QByteArray& bytes)
{
    if (text.size() % 4 != 0)
        return false;
    const qsizetype fill = text.endsWith(u"==") ? 2 : text.endsWith(u'=') ? 1 : 0;
    QByteArray decoded(text.size() / 4 * 3 - fill, Qt::Uninitialized);
    char* out = decoded.data();
    const auto valueAt = [&](qsizetype i) {
        const char16_t c = text[i].unicode();
        return c < kBase64Values.size() ? int(kBase64Values[c]) : -1;
    };
    for (qsizetype i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int a = valueAt(i);
        const int b = valueAt(i + 1);
        const int c = last && fill == 2 ? 0 : valueAt(i + 2);
        const int d = last && fill >= 1 ? 0 : valueAt(i + 3);
        if ((a | b | c | d) < 0)
            return false;
        const quint32 group = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
        *out++ = char(group >> 16);
        if (!last || fill < 2)
            *out++ = char(group >> 8);
        if (!last || fill < 1)
            *out++ = char(group);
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
    out.Write(kTag + lineEnd + m_name + lineEnd + Int2String(m_type) + lineEnd);
    // A piece of its own: an undo snapshot, which keeps the pieces, then shares the text with the
    // description instead of holding a copy of it.
    out.Write(m_base64);
    out.Write(lineEnd + kEndTag + lineEnd);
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
        if (const QImage* recent = Recent().Find(m_base64, m_type)) {
            m_image = *recent;
            return m_image;
        }
        m_image = imaging::DecodeImage(GetBytes(), m_type);
        if (m_image.isNull())
            NV_LOG(KLogger::kError, QStringLiteral("picture %1 does not decode").arg(m_name));
        else
            Recent().Add(m_base64, m_type, m_image);
    }
    return m_image;
}

void KImageDescription::ForgetRecentPictures()
{
    Recent().Clear();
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
