#pragma once

#include "common/EFont.h"
#include "editor/document/CText.h"

class CDrawDoc;

// A text the user places on a sheet: a lettering or a text (text kinds 0 and 1) in a font of its own,
// which can be turned. Written as its own "<text>" record.
class KFreeText : public CText {
public:
    // As CText's full constructor, with the font copied; without a font the default EFont is kept
    // (logged).
    KFreeText(const Rect& position, const QString& text, int textKind, Turns turns, const EFont* font);

    // The setters change only the font; the caller repaints, measures again and records the change.
    bool SetFontColor(ColorRef color) override;
    // A size of 0 or below is refused, as the font reader refuses it.
    bool SetFontSize(int size) override;
    bool SetFontBold(bool bold) override;
    bool SetFontItalic(bool italic) override;
    bool SetFontUnderline(bool underline) override;
    // An empty name is refused.
    bool SetFontFaceName(const QString& faceName) override;
    EFont* GetFont() override;
    // The "<text>" record; texts of the label kinds write nothing.
    bool WriteToString(IStringDocWrite& writer) override;
    bool CanRotate() const override;

    // Reads a "<text>" record after its tag line. The font line is there only in version 4.0 records
    // (is40); older texts take the document's font of their kind. A kind other than 0 and 1 reads as 1
    // and the turns are brought into 0..7. Null when the record ends before its kind line. Not measured.
    static KFreeText* FromTokens(IStringDocRead& reader, bool is40, const CDrawDoc* pDoc);

private:
    EFont m_font;
};
