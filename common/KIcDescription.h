#pragma once

#include "platform/geometry/Geometry.h"

#include <QLatin1String>
#include <QString>

#include <memory>
#include <vector>

class DeviceContext;
class IStringDocRead;
class IStringDocWrite;

// The description an integrated circuit is drawn from in both programs: pins on the four sides of a
// rectangular body, a label inside and outside each pin, inverted pins, separators, the notch and a free
// text. Pins are numbered 1..2V + 2H counter-clockwise from the top of the left side: 1..V down the left
// side, V+1..V+H along the bottom from the left, V+H+1..2V+H up the right side, 2V+H+1..2V+2H along the top
// from the right. The lists name pins by these numbers and are kept exactly as typed.
//
// Its text (file-formats.md, "IC descriptions") is a header line and a body; the `.nicd` file and the
// copy text carry both, a drawing's "<ic>" record the body alone. In Tovalis a description also knows the
// library item it is: its name and the full path of its file, neither of which is part of the text.
class KIcDescription {
public:
    static constexpr QLatin1String kHeader{"Norvanta IC Description version 3.1"};
    static constexpr QLatin1String kFileExtension{"nicd"};
    static constexpr int kPitch = 40;
    static constexpr int kDefaultVertical = 7;
    static constexpr int kDefaultHorizontal = 0;
    // Pins per side; counts from outside are brought into this range, so no file can hang painting.
    static constexpr int kMaxPinsPerSide = 256;
    // Labels and separators are drawn this far inside or outside the edge.
    static constexpr int kLabelGap = 8;
    static constexpr int kSeparatorDepth = 44;
    static constexpr int kInversionRadius = 5;

    enum class Side { Left, Bottom, Right, Top };

    KIcDescription();

    // A `.nicd` file larger than this is not read.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // A description read from the text of a `.nicd` file (header line and body); null when the text has no
    // line at all. A body cut short is logged and keeps the defaults for what it lost.
    static std::unique_ptr<KIcDescription> FromTokens(IStringDocRead& reader);
    // FromTokens over the file, with the path set; null (logged) when it is no file, too large or cannot be
    // opened.
    static std::unique_ptr<KIcDescription> FromPath(const QString& path);

    // Texts empty, flags off, V 7, H 0, pitch 40; the name and the path stay.
    void SetDefaults();

    // The header line, then the body.
    void Write(IStringDocWrite& writer) const;
    // The body: every line after the header.
    void WriteBody(IStringDocWrite& writer) const;
    // The header line, whatever it holds (one that is not kHeader is logged), then the body. False when
    // the text has no line at all or the body is not whole.
    bool Read(IStringDocRead& reader);
    // The body into this description. Reading stops, with false, at the end of the text or at a line that
    // begins with "<" where a value belongs (a description without its "</text>" stops there too), so a
    // damaged body inside a drawing never reads on into the records behind it. Values not read keep what
    // they were; the pitch is always 40 afterwards.
    bool ReadBody(IStringDocRead& reader);
    // Writes the header and body to the file, replacing it only when everything was written; false (logged)
    // when it could not.
    bool SaveToFile(const QString& path) const;
    // SaveToFile with the description's path; false when it has none or the file was not written.
    bool Save() const;
    // Appends the copy text (the header and the body, as in the file) to the text.
    void CopyToString(QString& text) const;
    // Reads a copy text into this description, as Read; the name and the path stay.
    bool PasteFromString(const QString& text);
    // Draws the description centred on the origin, unturned, with a black pen and the labels in the value
    // label font of the program's font collection; with outletNumbers the pins are numbered 1..PinCount().
    void Draw(DeviceContext& dc, bool outletNumbers) const;

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QString& GetPath() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }

    const QString& GetOuterLabels() const { return m_outerLabels; }
    const QString& GetInvertedPins() const { return m_invertedPins; }
    const QString& GetDescription() const { return m_description; }
    const QString& GetInnerLabels() const { return m_innerLabels; }
    const QString& GetHorizontalSeparators() const { return m_horizontalSeparators; }
    bool HasLeftSeparator() const { return m_leftSeparator; }
    bool HasRightSeparator() const { return m_rightSeparator; }
    bool HasNotch() const { return m_notch; }
    int GetVertical() const { return m_vertical; }
    int GetHorizontal() const { return m_horizontal; }
    int GetPitch() const { return m_pitch; }

    // The lists are one line each in the file: a line break (a pasted text) becomes a blank.
    void SetOuterLabels(const QString& labels);
    void SetInvertedPins(const QString& pins);
    void SetDescription(const QString& text) { m_description = text; }
    void SetInnerLabels(const QString& labels);
    void SetHorizontalSeparators(const QString& pins);
    void SetLeftSeparator(bool on) { m_leftSeparator = on; }
    void SetRightSeparator(bool on) { m_rightSeparator = on; }
    void SetNotch(bool on) { m_notch = on; }
    // Brought into 0..kMaxPinsPerSide; a count outside is logged.
    void SetVertical(int pins);
    void SetHorizontal(int pins);

    // The values of the description; where it lives (name and path) does not count.
    bool operator==(const KIcDescription& other) const;

    // Geometry about a centre, for the unturned, unmirrored IC.
    int PinCount() const { return 2 * m_vertical + 2 * m_horizontal; }
    // Half width W and half height of the body.
    Size HalfBody() const;
    Rect Body(Point centre) const;
    // Pin 1..PinCount(); a number outside is a programming error.
    Point PinPoint(Point centre, int pin) const;
    Side SideOf(int pin) const;
    // Every pin point in pin order.
    std::vector<Point> PinPoints(Point centre) const;

private:
    QString m_outerLabels;
    QString m_invertedPins;
    QString m_description;
    QString m_innerLabels;
    QString m_horizontalSeparators;
    bool m_leftSeparator = false;
    bool m_rightSeparator = false;
    bool m_notch = false;
    int m_vertical = kDefaultVertical;
    int m_horizontal = kDefaultHorizontal;
    int m_pitch = kPitch;
    QString m_name;
    QString m_path;
};

// The items of a comma list, item k (from 1) at index k - 1: the text before the k-th comma without its
// trailing blanks, and after the last comma the rest, untrimmed. Leading blanks stay. An item beyond the
// list is empty.
std::vector<QString> IcListItems(const QString& list);
// Every item of a number list as String2Int reads it (texts that are no number give 0).
std::vector<int> IcNumberList(const QString& list);
