#pragma once

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QStringList>

// A combo box that tells the text it shows: the selected entry's, or the edit field's when no entry is
// selected.
class KComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    QString GetText() const;
};

// The face box of the font toolbar and the fonts page: the installed faces, then an empty entry that
// stands for the mixed faces of a selection.
class KFontNamesCombo : public KComboBox {
public:
    using KComboBox::KComboBox;

    // Every name of the list in its order (the box is not sorted), the empty entry, entry 0 selected.
    void FillNames(const QStringList& names);
    // The face that equals the name, letter case ignored; else the first face (after entry 0, then
    // entry 0) that begins with it; else entry 0. An empty name selects the empty entry.
    void SelectFace(const QString& face);
};

// The size box: the sizes of a face, each entry's data its size in twips (twentieths of a point), in
// ascending order, refilled for the face box's face each time the list drops down.
class KFontSizesCombo : public KComboBox {
public:
    // The sixteen sizes a scalable face lists, in points.
    static constexpr int kScalableSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

    using KComboBox::KComboBox;

    // The box whose face the list is filled for when it drops down.
    void SetFaceBox(KComboBox* faceBox) { m_faceBox = faceBox; }
    // Emptied; then for a scalable face the sixteen sizes, for any other face the point sizes the font
    // database has for it. An empty face lists nothing.
    void FillSizes(const QString& face);
    // The size's text (TwipsToSizeText) inserted before the first entry of more twips, unless an entry
    // has that text already. A size of 0 or less is a programming error.
    void InsertSize(int twips);
    void showPopup() override;

private:
    QPointer<KComboBox> m_faceBox;
};

// A size in twips as the size box shows it: whole points when the size rounds to an even number of half
// points, else points with one decimal; empty for a negative size. 240 is "12", 250 "12.5", 195 "10".
QString TwipsToSizeText(int twips);
// A size typed or listed: digits with at most one "." or "," and digits after it, of 0.1 to
// EFont::kMaxSize tenths of a point.
bool IsValidFontSize(const QString& text);
// The size of a valid text in tenths of a point, truncated ("10,5" is 105); 0 for any other text.
int FontSizeFromText(const QString& text);
// Selects the entry that shows the size (tenths of a point); a size the list lacks (0: mixed sizes)
// leaves no entry selected and, in a box with an edit field, shows the size there.
void SelectFontSize(QComboBox& box, int size);
