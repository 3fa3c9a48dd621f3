/*
 * Fills the font face and size boxes and converts between the size units they meet. List entries
 * carry twips as data, while SelectFontSize and FontSizeFromText work in tenths of a point, so the
 * two sides meet through the shown text: TwipsToSizeText and TenthsToText must write a size alike,
 * or findText misses the entry. The size list is rebuilt from the face box's current text at each
 * drop-down, so a change of face needs no notification.
 */
#include "common/KComboBox.h"

#include "common/AdvancedAssert.h"
#include "common/EFont.h"
#include "common/ValueText.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <cmath>

namespace {

constexpr int kTwipsPerPoint = 20;

QString TenthsToText(int size)
{
    return size % 10 == 0 ? QString::number(size / 10) : QString::number(size / 10.0, 'f', 1);
}

} // namespace

QString KComboBox::GetText() const
{
    if (currentIndex() >= 0)
        return itemText(currentIndex());
    return lineEdit() ? lineEdit()->text() : QString();
}

void KFontNamesCombo::FillNames(const QStringList& names)
{
    const QSignalBlocker blocker(this);
    clear();
    addItems(names);
    addItem(QString());
    setCurrentIndex(0);
}

void KFontNamesCombo::SelectFace(const QString& face)
{
    const int n = count();
    if (face.isEmpty()) {
        // Searched from the end because FillNames appends the empty entry last.
        for (int i = n - 1; i >= 0; --i) {
            if (itemText(i).isEmpty()) {
                setCurrentIndex(i);
                return;
            }
        }
        setCurrentIndex(0);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (itemText(i).compare(face, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return;
        }
    }
    // Visits 1, 2, ... n - 1 and then 0, since n % n is 0: entry 0 wins only when no other face
    // begins with the name.
    for (int k = 1; k <= n; ++k) {
        const int i = k % n;
        if (itemText(i).startsWith(face, Qt::CaseInsensitive)) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(n > 0 ? 0 : -1);
}

void KFontSizesCombo::FillSizes(const QString& face)
{
    const QSignalBlocker blocker(this);
    clear();
    if (face.isEmpty())
        return;
    if (QFontDatabase::isScalable(face)) {
        for (const int points : kScalableSizes)
            addItem(QString::number(points), points * kTwipsPerPoint);
        return;
    }
    for (const int points : QFontDatabase::pointSizes(face)) {
        if (points > 0)
            InsertSize(points * kTwipsPerPoint);
    }
}

void KFontSizesCombo::InsertSize(int twips)
{
    NV_ASSERT(twips > 0, return);
    const QString text = TwipsToSizeText(twips);
    if (findText(text, Qt::MatchExactly) >= 0)
        return;
    int at = 0;
    // Passing equal sizes too puts a new entry behind those of the same twips.
    while (at < count() && itemData(at).toInt() <= twips)
        ++at;
    insertItem(at, text, twips);
}

void KFontSizesCombo::showPopup()
{
    if (m_faceBox) {
        // Taken before FillSizes, whose clear() also empties the edit field.
        const QString shown = GetText();
        FillSizes(m_faceBox->GetText());
        const QSignalBlocker blocker(this);
        const int entry = findText(shown, Qt::MatchExactly);
        // With -1 Qt clears the edit field, so a typed size that the new list lacks is put back
        // afterwards.
        setCurrentIndex(entry);
        if (entry < 0 && lineEdit())
            lineEdit()->setText(shown);
    }
    KComboBox::showPopup();
}

QString TwipsToSizeText(int twips)
{
    if (twips < 0)
        return QString();
    // Rounds to the nearest half point: 195 gives 20 halves, even, so 200 / 20 shows "10"; 250
    // gives 25, odd, so "12.5". The 64-bit sum cannot overflow near the top of int.
    const qint64 halfPoints = (qint64(twips) + 5) / 10;
    if (halfPoints % 2 == 0)
        return QString::number((qint64(twips) + 5) / 20);
    return QString::number(double(halfPoints) / 2.0, 'f', 1);
}

bool IsValidFontSize(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]+([.,][0-9]*)?$"));
    const QString trimmed = text.trimmed();
    if (!form.match(trimmed).hasMatch())
        return false;
    const double tenths = String2Double(QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.'))) * 10.0;
    // The upper bound lies one tenth higher because FontSizeFromText truncates: a fraction above
    // kMaxSize still ends as kMaxSize.
    return tenths >= 1.0 && tenths < EFont::kMaxSize + 1.0;
}

int FontSizeFromText(const QString& text)
{
    if (!IsValidFontSize(text))
        return 0;
    const double points = String2Double(text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
    // "2.3" is 22.999… tenths in binary: what was typed is truncated, not its representation error.
    return int(std::floor(points * 10.0 + 1e-9));
}

void SelectFontSize(QComboBox& box, int size)
{
    const QString text = size > 0 ? TenthsToText(size) : QString();
    const QSignalBlocker blocker(&box);
    const int entry = text.isEmpty() ? -1 : box.findText(text, Qt::MatchExactly);
    box.setCurrentIndex(entry);
    if (entry < 0 && box.lineEdit())
        box.lineEdit()->setText(text);
}
