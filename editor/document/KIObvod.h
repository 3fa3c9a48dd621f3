#pragma once

#include "common/ISupportedType.h"
#include "common/KIcDescription.h"
#include "common/KPivot.h"
#include "editor/document/CElem.h"
#include "platform/gdi/GdiTypes.h"

#include <QLatin1String>
#include <QString>

#include <memory>
#include <optional>

class IIcLabelFonts;

// An integrated circuit on a sheet: a symbol drawn from the IC description it carries (KIcDescription, the
// drawing both programs share), not from a part of the repository. It remembers the library-relative path
// of the `.nicd` file it was made from, which the symbol dialog proposes when it saves the description
// back. Its pins are its outlets, in pin order.
//
// The box is the one the description's size gives (GetSize); what the IC paints (outer labels of any
// length, inversion circles, a turn by 45 degrees) may reach beyond it, so painting, repainting and the
// used area take the drawn extent instead.
class KIObvod : public CElem, public ISupportedType {
public:
    static constexpr QLatin1String kTag{"<ic>"};
    static constexpr QLatin1String kFileExtension = KIcDescription::kFileExtension;
    // A `.nicd` file larger than this is not read.
    static constexpr qint64 kMaxFileBytes = KIcDescription::kMaxFileBytes;

    // The default description (V 7, H 0), no path, no labels.
    KIObvod();
    // Reads the "<ic>" record behind its tag line: the path (the line may be missing), the "<elem>" block
    // and the description body. A damaged body damages the record.
    KIObvod(IStringDocRead& reader, CDrawDoc* pDoc);
    ~KIObvod() override;

    // An IC made from the `.nicd` text of an opened reader (header line and body); no path, no box.
    // Null when the text has no line at all; a body cut short keeps the defaults for what it lost.
    static std::unique_ptr<KIObvod> FromTokens(IStringDocRead& reader);

    void SetPath(const QString& path) { m_path = path; }
    const QString& GetPath() const { return m_path; }
    const KIcDescription& GetIcDescription() const { return m_ic; }
    // The box is not recomputed (RecalcBounds).
    void SetIcDescription(const KIcDescription& description);
    // The body, after the header line when asked for (the `.nicd` file yes, the "<ic>" record no).
    bool WriteDescription(IStringDocWrite& writer, bool withHeader) const;

    bool WriteToString(IStringDocWrite& writer) override;
    // The symbol dialog, whose Save button writes this IC's description.
    void OnEditProperties() override;
    // The body's half extents grown by the widest outer labels and a gap, measured with the drawing's
    // value-label font by the document's text measure.
    Size GetSize() const override;
    // The translation of "ids_ic_abbr", the prefix of new ICs' type labels.
    QString GetShortName() const override;
    // Gates and ICs are listed under the translation of "ids_ics".
    QString GetBillHeading() const override;
    void Render(DeviceContext* dc, bool selected) override;
    bool GetOutletPoints(std::vector<Point>* points) const override;
    // The description path.
    QString GetPartTitle() const override;
    Rect GetDrawnExtent() const override;

    QString GetFileExtension() const override { return kFileExtension; }
    // Writes the `.nicd` file; false when it could not be written (the symbol dialog tells the user).
    bool SaveToFile(const QString& path) override;

private:
    struct ReadPath {
        QString path;
        bool elemTagRead = false;
    };
    KIObvod(IStringDocRead& reader, CDrawDoc* pDoc, ReadPath path);
    static ReadPath ReadPathLine(IStringDocRead& reader);
    KPivot Pivot(Point centre) const { return KPivot(centre, m_turns, m_mirrorTopBottom, m_mirrorLeftRight); }

    KIcDescription m_ic;
    QString m_path;

    // What the drawn extent was computed from, about the centre.
    struct DrawnExtent {
        quint64 revision = 0;
        Turns turns = 0;
        bool mirrorTopBottom = false;
        bool mirrorLeftRight = false;
        Font font;
        Rect aboutCentre;
    };
    quint64 m_revision = 0;
    mutable std::optional<DrawnExtent> m_drawnExtent;
};
