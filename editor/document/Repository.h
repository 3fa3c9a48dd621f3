#pragma once

#include <QHash>
#include <QLatin1String>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

class CSoucastky;
class IStringDocRead;
class IStringDocWrite;
class KImageDescription;
class KPartDescription;

// What a draw object takes from its document's repository. Symbols and pictures implement it beside
// CDrawObj, so that the clipboard payload carries exactly the descriptions its objects use.
class IRepositoryUser {
public:
    virtual ~IRepositoryUser() = default;
    // The last GUID of the part description the object shows; empty for none.
    virtual QString GetUsedPartGuid() const { return {}; }
    // The name of the picture description the object shows; empty for none.
    virtual QString GetUsedImageName() const { return {}; }
};

// Every part and picture description a document's objects use, each once, so that a drawing opens
// without the symbol library and the picture files. Parts are keyed by their last GUID, pictures by their
// name (a GUID text given when the picture is added); no two descriptions of either kind share a key.
class Repository {
public:
    static constexpr QLatin1String kTag{"<repository>"};
    static constexpr QLatin1String kEndTag{"</repository>"};
    static constexpr QLatin1String kPartTag{"<npd>"};
    static constexpr QLatin1String kPartEndTag{"</npd>"};

    Repository();
    ~Repository();
    Repository(const Repository&) = delete;
    Repository& operator=(const Repository&) = delete;

    // Loads the part file of a library-relative name ("Electro\Relays\relay.npd") from the library folder
    // and returns its GUID; empty when it cannot be read. A part whose GUID is held already is not taken:
    // the copy held stays, whatever file it came from.
    QString AddPartFromLibrary(const QString& relativePath);
    // Logs an error (the GUID) when missing. Part GUIDs and picture names are compared without regard to
    // letter case.
    KPartDescription* FindPart(const QString& guid) const;
    // A part GUID or a picture name.
    bool ContainsKey(const QString& key) const;

    // The description of the picture file: one already held with the same bytes, or a new one under a new
    // GUID name. Null when the file cannot be read or holds no picture that decodes.
    KImageDescription* AddImageDescription(const QString& path);
    // Logs an error (the name) when missing.
    KImageDescription* FindImageDescription(const QString& name) const;
    // False, with an error logged and nothing changed, when missing.
    bool RemoveImageDescription(const QString& name);

    void Clear();

    // The repository section with every description (the drawing file).
    bool WriteAll(IStringDocWrite& writer) const;
    // The section with the descriptions the list's objects use, once per object (the clipboard payload).
    bool WriteUsed(IStringDocWrite& writer, const CSoucastky& objects) const;
    // Reads a section through its end tag; lines of no known tag are skipped. A description whose key is
    // held already is dropped, so the first of two wins. False when the text ends before the end tag;
    // what was read stays.
    bool Read(IStringDocRead& reader, bool is40);
    struct SectionRead {
        bool whole = false;
        // Descriptions that could not be read (logged at level 20).
        int dropped = 0;
    };
    SectionRead ReadSection(IStringDocRead& reader, bool is40);

    // Front to back; new parts go to the front.
    const std::deque<std::unique_ptr<KPartDescription>>& GetParts() const { return m_parts; }
    // In the order added.
    const std::vector<std::unique_ptr<KImageDescription>>& GetImageDescriptions() const { return m_pictures; }

private:
    // Takes the part unless its GUID is a key already; false (the part deleted) when not taken.
    bool AddPartAtFront(std::unique_ptr<KPartDescription> part);
    bool AppendImageDescription(std::unique_ptr<KImageDescription> picture);
    static void WritePart(IStringDocWrite& writer, const KPartDescription& part);

    std::vector<std::unique_ptr<KImageDescription>> m_pictures;
    std::deque<std::unique_ptr<KPartDescription>> m_parts;
    // Symbols look their part up on every paint, and reading checks every record against the keys.
    QHash<QString, KImageDescription*> m_pictureIndex;
    QHash<QString, KPartDescription*> m_partIndex;
};
