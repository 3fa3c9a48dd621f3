#pragma once

#include "common/ISupportedType.h"
#include "common/KGraphElement.h"
#include "common/KPDText.h"
#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

#include <QLatin1String>
#include <QString>

#include <memory>
#include <vector>

class DeviceContext;
class IStringDocRead;

// A part of the symbol library: its identity and texts, and the graphic elements and texts that draw it,
// in part units (0.1 mm, y down, the centre at the origin). Kept in a ".npd" file of the library and, once
// used, embedded in every drawing that shows it (docs/file-formats.md).
//
// Identity: the first GUID names the part from its creation on; the last GUID names this state of it and
// is the key under which drawings keep it, so a part saved as a new item gets a new last GUID.
// The GUID of a line in the form GenerateGuid writes ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", either
// letter case), in upper case; empty when the line is no GUID or is the nil GUID.
QString GuidFromLine(const QString& line);

class KPartDescription : public ISupportedType {
public:
    static constexpr QLatin1String kFileHeader{"Norvanta NPD version 1.0"};
    static constexpr QLatin1String kFileHeaderPrefix{"Norvanta NPD version "};
    static constexpr QLatin1String kTag{"<partdesc>"};
    static constexpr QLatin1String kEndTag{"</partdesc>"};
    static constexpr QLatin1String kFileExtension{"npd"};
    // Bounds for outside input; library parts are a few kilobytes.
    static constexpr int kMaxElements = 100000;
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    // GetSize of a part without elements: that of a symbol whose part is missing, so it can be found.
    static constexpr Size kEmptySize{100, 100};
    // The least half extent of a part, so that a thin one can still be picked.
    static constexpr int32_t kMinHalfExtent = 10;

    // A new part with both GUIDs fresh.
    KPartDescription();
    KPartDescription(const QString& name, const QString& memo, const QString& type, const QString& value,
                     const QString& number);
    KPartDescription(const KPartDescription&) = delete;
    KPartDescription& operator=(const KPartDescription&) = delete;

    // The library-relative name ("Electro\Relays\relay.npd", "\" as separator), or the plain name of a
    // part not yet loaded from the library.
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QString& GetType() const { return m_type; }
    void SetType(const QString& type) { m_type = type; }
    const QString& GetValue() const { return m_value; }
    void SetValue(const QString& value) { m_value = value; }
    const QString& GetNumber() const { return m_number; }
    void SetNumber(const QString& number) { m_number = number; }
    const QString& GetMemo() const { return m_memo; }
    void SetMemo(const QString& memo) { m_memo = memo; }
    // The file the part came from or is saved to; never stored in the text.
    const QString& GetFullPath() const { return m_fullPath; }
    void SetFullPath(const QString& path) { m_fullPath = path; }

    const QString& GetFirstGuid() const { return m_firstGuid; }
    const QString& GetLastGuid() const { return m_lastGuid; }
    void SetupFirstGuid();
    void SetupLastGuid();

    // Drawing order, back to front.
    const std::vector<std::unique_ptr<KGraphElement>>& GetGraphElements() const { return m_graphElements; }
    // Drawn after the graphic elements.
    const std::vector<std::unique_ptr<KPDText>>& GetTexts() const { return m_texts; }

    // Appends a graphic element; null (a failed check) for a kind that is no graphic kind.
    KGraphElement* AddGE(int kind, const ObjProps& props, const KGraphElement::Points& points);
    // Appends a text; a font text that is no font (EFont one-line form) gives the default font.
    KPDText* AddText(const QString& text, const QString& fontText, Point point);
    // Appends the element to its list; returns it.
    KGEAncestor* AddElement(std::unique_ptr<KGEAncestor> element);
    // Takes the element out of its list and gives it to the caller; null when it is not the part's.
    std::unique_ptr<KGEAncestor> TakeElement(const KGEAncestor* element);
    // What lies under a point of the symbol editor's canvas: code > 0 a handle of `current` (the element
    // then), code < 0 the body of the topmost element there (texts are drawn last, so they are on top),
    // 0 nothing. `current` is the one selected element or null; one that is not the part's has no handles.
    struct Hit {
        int code = 0;
        KGEAncestor* element = nullptr;
    };
    Hit HitTest(Point point, const KGEAncestor* current) const;
    // One step back (drawn earlier) or forward in the drawing order of the graphic elements; false when
    // it is already at that end or is no graphic element of the part.
    bool MoveGEUP(const KGEAncestor* element);
    bool MoveGEDOWN(const KGEAncestor* element);

    // Paints the part with its centre at `centre`, turned and mirrored as KPivot(centre, turns,
    // mirrorTopBottom, mirrorLeftRight) maps points, everything in `colour` (kSelectedPartColor when
    // selected): the graphic elements in drawing order, then the texts, then the outlet numbers when
    // KGraphElement::m_bShowoutletnumbers is set (an outlet's own number, else its place among the
    // outlets, from 1). `reserved` is always 0. The device context's state is kept; a null one logs an
    // error and nothing is drawn.
    void Draw(DeviceContext* dc, bool selected, Point centre, int turns, bool mirrorTopBottom, bool mirrorLeftRight,
              int reserved, ColorRef colour) const;
    // The half extents of the unturned drawing about the centre: the largest |x| and |y| that the
    // elements reach (KGEAncestor::GetHalfExtents), at least kMinHalfExtent; kEmptySize without elements.
    Size GetSize() const;

    // The whole text, ending with its own line end; with the header line of a ".npd" file first when
    // withHeader is set (the text embedded in drawings has none).
    QString WriteToString(bool withHeader) const;
    // The records of all elements, graphic elements first (the symbol editor's copy of a whole part).
    QString WriteToStringChildren() const;
    // Writes the ".npd" file, atomically: false (the old file untouched) when anything failed.
    bool WriteToFile(const QString& path) const;
    // To the full path.
    bool WriteToFile() const;

    // Reads a ".npd" file; null when it is missing, too large, has another header or a damaged body.
    // The full path becomes the path.
    static std::unique_ptr<KPartDescription> FromPath(const QString& path);
    // Reads what WriteToString wrote (embedded: without the header line) and not a line more. Null when
    // the text ends early or is damaged. In a text of version 3.0 (is40 false) the fonts of texts have
    // the older form without a colour.
    static std::unique_ptr<KPartDescription> FromTokens(IStringDocRead& in, bool embedded, bool is40);
    // Appends the element records of the text to its end (the symbol editor's paste). False at the first
    // damaged record or other line; what was read before it stays.
    bool FromTokensInner(IStringDocRead& in, bool is40);

    QString GetFileExtension() const override { return kFileExtension; }
    // Saves as a new item: the last GUID is renewed first.
    bool SaveToFile(const QString& path) override;

private:
    bool ReadElements(IStringDocRead& in, bool is40, bool toEndTag);
    size_t ElementCount() const { return m_graphElements.size() + m_texts.size(); }
    bool MoveGE(const KGEAncestor* element, int step);

    QString m_name;
    QString m_type;
    QString m_value;
    QString m_number;
    QString m_memo;
    QString m_fullPath;
    QString m_firstGuid;
    QString m_lastGuid;
    std::vector<std::unique_ptr<KGraphElement>> m_graphElements;
    std::vector<std::unique_ptr<KPDText>> m_texts;
};
