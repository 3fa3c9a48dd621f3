/*
 * Owns part and picture descriptions and moves them to and from the tagged repository section of a
 * text. Two containers own the descriptions, and two hashes of raw pointers, keyed by the
 * upper-cased GUID or name, find them; both sides of a pair must change together. Additions from
 * files and from text alike end in AddPartAtFront or AppendImageDescription, which refuse a key
 * that either kind already holds. Pointers handed out are borrowed and last until the description
 * is removed or the repository is cleared.
 */
#include "editor/document/Repository.h"

#include "common/KLogger.h"
#include "common/KPartDescription.h"
#include "common/LibraryPath.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/KImageDescription.h"
#include "editor/document/Soucastky.h"
#include "editor/document/drawobj.h"

#include <algorithm>

namespace {

const QLatin1Char kLineEnd('\n');

// GUIDs are told apart without regard to letter case; they are kept as written.
QString IndexKey(const QString& key)
{
    // Every insert, lookup and removal on the two indexes must go through this folding; a raw key
    // with lower-case letters would miss its entry.
    return key.toUpper();
}

} // namespace

// Defined here because the header only forward-declares the description classes, and the owning
// pointers need the complete types.
Repository::Repository() = default;

Repository::~Repository()
{
    Clear();
}

QString Repository::AddPartFromLibrary(const QString& relativePath)
{
    // Stored names keep "\" whatever the system.
    const QString name = QString(relativePath).replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString path = LibraryPathToFilePath(GetEditorSettings().m_npdLibrary, name);
    if (path.isEmpty()) {
        NV_LOG(KLogger::kError, name);
        return {};
    }
    std::unique_ptr<KPartDescription> part = KPartDescription::FromPath(path);
    if (!part)
        return {};
    // The GUID is taken while the part is still owned here, as the move below empties the pointer.
    // When the key is held already, the part just loaded is discarded and the caller gets the same
    // GUID, which leads to the held copy.
    const QString guid = part->GetLastGuid();
    if (ContainsKey(guid))
        return guid;
    part->SetName(name);
    part->SetFullPath(path);
    AddPartAtFront(std::move(part));
    return guid;
}

KPartDescription* Repository::FindPart(const QString& guid) const
{
    // A missing key yields a null pointer from the hash and adds no entry to it.
    if (KPartDescription* part = m_partIndex.value(IndexKey(guid)))
        return part;
    NV_LOG(KLogger::kError, guid);
    return nullptr;
}

bool Repository::ContainsKey(const QString& key) const
{
    return m_partIndex.contains(IndexKey(key)) || m_pictureIndex.contains(IndexKey(key));
}

KImageDescription* Repository::AddImageDescription(const QString& path)
{
    auto picture = std::make_unique<KImageDescription>();
    // A file that is no picture, or one of no pixels, is never embedded (the decoder logged why).
    if (!picture->LoadFromFile(path) || !picture->HasPicture())
        return nullptr;
    // Compares with each held picture in turn, so the same file added twice gives one description.
    // Only a picture that matches none gets a GUID name.
    for (const auto& held : m_pictures) {
        if (held->IsSame(*picture))
            return held.get();
    }
    picture->SetName(GenerateGuid());
    // The raw pointer is taken before ownership moves. It stays good when the vector grows, since
    // only the owning pointers are relocated, not the descriptions.
    KImageDescription* added = picture.get();
    return AppendImageDescription(std::move(picture)) ? added : nullptr;
}

KImageDescription* Repository::FindImageDescription(const QString& name) const
{
    if (KImageDescription* picture = m_pictureIndex.value(IndexKey(name)))
        return picture;
    NV_LOG(KLogger::kError, name);
    return nullptr;
}

bool Repository::RemoveImageDescription(const QString& name)
{
    const auto found = std::find_if(m_pictures.begin(), m_pictures.end(),
                                    [&](const auto& picture) { return picture->GetName() == name; });
    if (found == m_pictures.end()) {
        NV_LOG(KLogger::kError, name);
        return false;
    }
    // The index entry goes before the description is destroyed, so that the index holds no pointer
    // to a deleted object.
    m_pictureIndex.remove(IndexKey(name));
    m_pictures.erase(found);
    return true;
}

void Repository::Clear()
{
    m_partIndex.clear();
    m_parts.clear();
    m_pictureIndex.clear();
    m_pictures.clear();
}

void Repository::WritePart(IStringDocWrite& writer, const KPartDescription& part)
{
    writer.Write(kPartTag + kLineEnd);
    // The text ends with its own line end.
    writer.Write(part.WriteToString(false));
    writer.Write(kPartEndTag + kLineEnd);
}

bool Repository::WriteAll(IStringDocWrite& writer) const
{
    writer.Write(kTag + kLineEnd);
    for (const auto& part : m_parts)
        WritePart(writer, *part);
    for (const auto& picture : m_pictures)
        picture->WriteToString(writer);
    writer.Write(kEndTag + kLineEnd);
    return true;
}

// Two symbols that show the same part write its description twice; ReadSection keeps the first and
// drops the second by its key. A description that is missing is logged by the lookup and left out,
// and the section is still completed.
bool Repository::WriteUsed(IStringDocWrite& writer, const CSoucastky& objects) const
{
    writer.Write(kTag + kLineEnd);
    for (const CDrawObj* object : objects) {
        // Casts sideways from the draw object to the interface it may implement beside CDrawObj;
        // objects without it use no description and are passed over.
        const auto* user = dynamic_cast<const IRepositoryUser*>(object);
        if (!user)
            continue;
        const QString guid = user->GetUsedPartGuid();
        if (!guid.isEmpty()) {
            if (const KPartDescription* part = FindPart(guid))
                WritePart(writer, *part);
        }
        const QString imageName = user->GetUsedImageName();
        if (!imageName.isEmpty()) {
            if (const KImageDescription* picture = FindImageDescription(imageName))
                picture->WriteToString(writer);
        }
    }
    writer.Write(kEndTag + kLineEnd);
    return true;
}

bool Repository::Read(IStringDocRead& reader, bool is40)
{
    return ReadSection(reader, is40).whole;
}

Repository::SectionRead Repository::ReadSection(IStringDocRead& reader, bool is40)
{
    SectionRead result;
    QString line;
    while (reader.ReadLine(line)) {
        if (line == kPartTag) {
            // The tag line is consumed by now, so the part reader starts at the record's body. A
            // duplicate that AddPartAtFront refuses is not counted as dropped; only a record that
            // fails to parse is.
            if (std::unique_ptr<KPartDescription> part = KPartDescription::FromTokens(reader, true, is40)) {
                AddPartAtFront(std::move(part));
            } else {
                ++result.dropped;
                NV_LOG(KLogger::kWarning, QStringLiteral("record %1 could not be read, dropped").arg(line));
            }
        } else if (line == KImageDescription::kTag) {
            auto picture = std::make_unique<KImageDescription>();
            if (picture->FromTokens(reader)) {
                AppendImageDescription(std::move(picture));
            } else {
                ++result.dropped;
                NV_LOG(KLogger::kWarning, QStringLiteral("record %1 could not be read, dropped").arg(line));
            }
        } else if (line == kEndTag) {
            result.whole = true;
            return result;
        }
    }
    // Reached only when the text ran out before the end tag, so whole is still false; the
    // descriptions taken so far remain.
    return result;
}

bool Repository::AddPartAtFront(std::unique_ptr<KPartDescription> part)
{
    // Checks both indexes, so a part cannot take a key that names a picture. Since WriteAll goes
    // front to back and reading pushes to the front, writing and reading into an empty repository
    // reverses the order: B, A comes back as A, B.
    const QString guid = part->GetLastGuid();
    if (ContainsKey(guid))
        return false;
    m_partIndex.insert(IndexKey(guid), part.get());
    m_parts.push_front(std::move(part));
    return true;
}

bool Repository::AppendImageDescription(std::unique_ptr<KImageDescription> picture)
{
    const QString name = picture->GetName();
    if (ContainsKey(name))
        return false;
    m_pictureIndex.insert(IndexKey(name), picture.get());
    m_pictures.push_back(std::move(picture));
    return true;
}
