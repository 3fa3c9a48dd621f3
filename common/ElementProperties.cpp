/*
 * Builds the property rows of a graphic or text element, each with a function that reads the
 * current value and one that writes an edit. FillPropertyList empties the list, finds the
 * element's class and lets ShowGraphProperties or ShowTextProperties add groups and rows in
 * display order. A write compares first, then hands a changed copy to the element's setter; it
 * returns true when something was written and false when the edit was refused or changed nothing.
 * The rows hold no values of their own, but refer to the element, which therefore has to outlive
 * them.
 */
#include "common/ElementProperties.h"

#include "common/KGraphElement.h"
#include "common/KPDText.h"
#include "common/KTranslator.h"
#include "common/PropertyList.h"

#include <QStringList>

#include <initializer_list>

namespace {

// Both coordinates of a point row range over the limits that the geometry code clamps to, so a
// typed position can be as far out as a dragged one.
constexpr int kLimit = KGEAncestor::kPartCoordinateLimit;

QStringList TranslatedList(std::initializer_list<const char*> keys)
{
    // The order of the keys is kept, because the choice rows use a text's position as the value of
    // the field.
    QStringList texts;
    for (const char* key : keys)
        texts.append(Translated(key));
    return texts;
}

// No comes first so that index 0 is false and 1 is true, as the switch rows read and write them.
QStringList NoYes() { return TranslatedList({"ids_prop_no", "ids_prop_yes"}); }

// The pen styles 0..4, and for lines the arrow kinds 5..11 after them.
QStringList LineStyles(bool withArrows)
{
    // The position of a text is the number stored in m_penStyle, so the arrows have to follow the
    // five plain styles: the first arrow is 5. Inserting a text in between would change the
    // meaning of stored numbers.
    QStringList styles = TranslatedList({"ids_prop_style_solid", "ids_prop_style_dash", "ids_prop_style_dot",
                                         "ids_prop_style_dash_dot", "ids_prop_style_dash_dot_dot"});
    if (withArrows)
        styles += TranslatedList({"ids_prop_arrow_end", "ids_prop_arrow_end_open", "ids_prop_arrow_both",
                                  "ids_prop_arrow_both_open", "ids_prop_arrow_start", "ids_prop_arrow_end_dot",
                                  "ids_prop_arrow_bars"});
    return styles;
}

// Hatch types and brush hatches share their patterns, in this order.
QStringList Hatches()
{
    // The position is the stored number here too, for both m_hatchType and m_brushHatch; a new
    // order would have to suit both fields.
    return TranslatedList({"ids_prop_hatch_horizontal", "ids_prop_hatch_vertical", "ids_prop_hatch_falling",
                           "ids_prop_hatch_rising", "ids_prop_hatch_cross", "ids_prop_hatch_diagonal_cross"});
}

// The shapes that enclose an area, and so take a fill and a hatching.
bool IsClosed(int kind)
{
    // These are the kinds for which Outline in the element geometry sets closed. The two should
    // agree, or a shape could offer a fill that picking its inside ignores.
    switch (kind) {
    case KGEAncestor::kRectangle:
    case KGEAncestor::kEllipse:
    case KGEAncestor::kRoundRect:
    case KGEAncestor::kChord:
    case KGEAncestor::kPie:
    case KGEAncestor::kTriangle:
    case KGEAncestor::kTetragon: return true;
    default: return false;
    }
}

// The names of the points that a kind uses, in point order (KGraphElement tells what they mean).
std::vector<const char*> PointKeys(int kind)
{
    // Entry i names the point at index i of GetPoints, so neither the order nor the number of keys
    // is free. The keys also become row names, so they differ within a kind. The round rectangle
    // lists three although only two of its points are places; the third is its roundness. An
    // unknown kind gets no point rows.
    switch (kind) {
    case KGEAncestor::kLine: return {"ids_prop_start", "ids_prop_end"};
    case KGEAncestor::kRectangle:
    case KGEAncestor::kEllipse: return {"ids_prop_corner_1", "ids_prop_corner_2"};
    case KGEAncestor::kArc:
    case KGEAncestor::kChord:
    case KGEAncestor::kPie: return {"ids_prop_corner_1", "ids_prop_corner_2", "ids_prop_arc_start", "ids_prop_arc_end"};
    case KGEAncestor::kRoundRect: return {"ids_prop_corner_1", "ids_prop_corner_2", "ids_prop_roundness"};
    case KGEAncestor::kBezier: return {"ids_prop_start", "ids_prop_control_1", "ids_prop_control_2", "ids_prop_end"};
    case KGEAncestor::kTriangle: return {"ids_prop_vertex_1", "ids_prop_vertex_2", "ids_prop_vertex_3"};
    case KGEAncestor::kTetragon:
        return {"ids_prop_vertex_1", "ids_prop_vertex_2", "ids_prop_vertex_3", "ids_prop_vertex_4"};
    case KGEAncestor::kOutlet: return {"ids_prop_connection", "ids_prop_end"};
    default: return {};
    }
}

// Sets one field of a copy of an element's value (its properties, its font) and gives the copy to the
// element; false, and nothing given, when the field held the value already.
template <typename Value, typename Field, typename Give>
bool WriteField(Value copy, Field Value::*field, Field value, Give give)
{
    // The copy is a parameter of its own, so the element sees nothing until give is called, and an
    // unchanged value causes no call to its setter.
    if (copy.*field == value)
        return false;
    copy.*field = value;
    give(copy);
    return true;
}

template <typename Field>
bool WriteProp(KGraphElement& element, Field ObjProps::*field, Field value)
{
    // The type of the value must match that of the field exactly for the template to be deduced,
    // which is why the callers cast to int32_t. The setter receives the whole set of properties,
    // with the other fields as they are at the time of the edit.
    return WriteField(element.GetProps(), field, value, [&element](const ObjProps& props) { element.SetProps(props); });
}

void AddSwitch(CPropertyList& list, KGraphElement& element, const char* key, bool ObjProps::*field)
{
    // The key serves twice, as the fixed name of the row and as the key of its translated label.
    // The functions keep the element by reference but the member pointer by value, since the
    // parameter is gone when they run.
    list.AddChoice(
        QString::fromLatin1(key), Translated(key), NoYes(),
        [&element, field] { return (element.GetProps().*field) ? 1 : 0; },
        [&element, field](int index) { return WriteProp(element, field, index != 0); });
}

void AddAmount(CPropertyList& list, KGraphElement& element, const char* key, int32_t ObjProps::*field, int low,
               int high)
{
    // The limits go to the list; WriteProp itself does not check the range.
    list.AddNumber(
        QString::fromLatin1(key), Translated(key), low, high,
        [&element, field] { return int(element.GetProps().*field); },
        [&element, field](int value) { return WriteProp(element, field, int32_t(value)); });
}

void AddCode(CPropertyList& list, KGraphElement& element, const char* key, const QStringList& choices,
             int32_t ObjProps::*field)
{
    // The chosen index is stored unchanged, so the choices have to be in the order of the field's
    // codes, starting at 0.
    list.AddChoice(
        QString::fromLatin1(key), Translated(key), choices,
        [&element, field] { return int(element.GetProps().*field); },
        [&element, field](int index) { return WriteProp(element, field, int32_t(index)); });
}

void AddColour(CPropertyList& list, KGraphElement& element, const char* key, ColorRef ObjProps::*field)
{
    list.AddColour(QString::fromLatin1(key), Translated(key), [&element, field] { return element.GetProps().*field; },
                   [&element, field](ColorRef color) { return WriteProp(element, field, color); });
}

// Two rows, "<name> x" and "<name> y", named "<key>.x" and "<key>.y".
template <typename Get, typename Set>
void AddPoint(CPropertyList& list, const char* key, Get get, Set set)
{
    // Each row edits one coordinate and asks get for the other at the moment of the edit. With the
    // point at (10, 20), entering 15 for x sets (15, 20), and a later edit of y starts from that
    // 15.
    const QString label = Translated(key);
    const QString name = QString::fromLatin1(key);
    list.AddNumber(
        name + QStringLiteral(".x"), label + QStringLiteral(" x"), -kLimit, kLimit, [get] { return int(get().x); },
        [get, set](int x) { return set(Point(x, get().y)); });
    list.AddNumber(
        name + QStringLiteral(".y"), label + QStringLiteral(" y"), -kLimit, kLimit, [get] { return int(get().y); },
        [get, set](int y) { return set(Point(get().x, y)); });
}

void ShowGraphProperties(KGraphElement& element, CPropertyList& list)
{
    const int kind = element.GetKind();
    list.AddGroup(Translated("ids_prop_group_line"));
    AddSwitch(list, element, "ids_prop_line", &ObjProps::m_lineOn);
    // Only a plain line is offered the arrows; the other kinds, the outlet among them, get the
    // five pen styles.
    AddCode(list, element, "ids_prop_line_style", LineStyles(kind == KGEAncestor::kLine), &ObjProps::m_penStyle);
    // The width is one figure; both pen widths of the properties keep it.
    list.AddNumber(QStringLiteral("ids_prop_line_width"), Translated("ids_prop_line_width"), 0, ObjProps::kMaxWidth,
                   [&element] { return int(element.GetProps().m_penWidthX); },
                   [&element](int width) {
                       ObjProps props = element.GetProps();
                       // Both widths have to match before the edit counts as no change. With
                       // widths 3 and 5 the row shows 3, and entering 3 still writes, making both
                       // 3.
                       if (props.m_penWidthX == width && props.m_penWidthY == width)
                           return false;
                       props.m_penWidthX = props.m_penWidthY = width;
                       element.SetProps(props);
                       return true;
                   });
    AddColour(list, element, "ids_prop_line_colour", &ObjProps::m_penColor);

    // Open shapes go straight on to their points, without rows for fill and hatching.
    if (IsClosed(kind)) {
        list.AddGroup(Translated("ids_prop_group_fill"));
        AddSwitch(list, element, "ids_prop_fill", &ObjProps::m_fillOn);
        // The positions are the codes of m_brushStyle: 0 solid, 1 hollow, 2 hatched.
        AddCode(list, element, "ids_prop_brush",
                TranslatedList({"ids_prop_brush_solid", "ids_prop_brush_hollow", "ids_prop_brush_hatched"}),
                &ObjProps::m_brushStyle);
        AddCode(list, element, "ids_prop_brush_hatch", Hatches(), &ObjProps::m_brushHatch);
        AddColour(list, element, "ids_prop_fill_colour", &ObjProps::m_fillColor);

        list.AddGroup(Translated("ids_prop_group_hatching"));
        // Hatching has its own switch and pattern, apart from the hatched brush above, so a shape
        // can have it with the fill off.
        AddSwitch(list, element, "ids_prop_hatching", &ObjProps::m_hatchOn);
        AddCode(list, element, "ids_prop_hatch_type", Hatches(), &ObjProps::m_hatchType);
        // The spacing has a lower limit of its own, whereas the width below may go down to 0.
        AddAmount(list, element, "ids_prop_hatch_spacing", &ObjProps::m_hatchSpacing, ObjProps::kMinHatchSpacing,
                  ObjProps::kMaxHatchSpacing);
        AddAmount(list, element, "ids_prop_hatch_width", &ObjProps::m_hatchLineWidth, 0, ObjProps::kMaxWidth);
        AddAmount(list, element, "ids_prop_hatch_offset_x", &ObjProps::m_hatchOffsetX, -ObjProps::kMaxHatchOffset,
                  ObjProps::kMaxHatchOffset);
        AddAmount(list, element, "ids_prop_hatch_offset_y", &ObjProps::m_hatchOffsetY, -ObjProps::kMaxHatchOffset,
                  ObjProps::kMaxHatchOffset);
    }

    list.AddGroup(Translated("ids_prop_group_points"));
    // The row functions copy the index i and not this vector, which ends with the function while
    // the rows live on.
    const std::vector<const char*> keys = PointKeys(kind);
    for (size_t i = 0; i < keys.size(); ++i) {
        AddPoint(
            list, keys[i], [&element, i] { return element.GetPoints()[i]; },
            [&element, i](Point point) {
                // Points are set as a whole array, so the current one is fetched for each edit and
                // one entry replaced; the others keep what earlier edits or drags gave them.
                KGraphElement::Points points = element.GetPoints();
                if (points[i] == point)
                    return false;
                points[i] = point;
                element.SetPoints(points);
                return true;
            });
    }
    // Besides its two points, an outlet carries a number, which is kept outside the properties and
    // so has its own getter and setter.
    if (kind == KGEAncestor::kOutlet) {
        list.AddNumber(QStringLiteral("ids_prop_outlet_number"), Translated("ids_prop_outlet_number"), 0,
                       KGraphElement::kMaxOutletNumber, [&element] { return element.GetOutletNumber(); },
                       [&element](int number) {
                           if (element.GetOutletNumber() == number)
                               return false;
                           element.SetOutletNumber(number);
                           return true;
                       });
    }
}

template <typename Field>
bool WriteFont(KPDText& text, Field EFont::*field, Field value)
{
    // The counterpart of WriteProp for texts: one field changes in a copy of the font, and the
    // rest of the font goes back as it was.
    return WriteField(text.GetFont(), field, value, [&text](const EFont& font) { text.SetFont(font); });
}

void AddFontSwitch(CPropertyList& list, KPDText& text, const char* key, bool EFont::*field)
{
    list.AddChoice(
        QString::fromLatin1(key), Translated(key), NoYes(), [&text, field] { return (text.GetFont().*field) ? 1 : 0; },
        [&text, field](int index) { return WriteFont(text, field, index != 0); });
}

void ShowTextProperties(KPDText& text, CPropertyList& list)
{
    list.AddGroup(Translated("ids_prop_group_text"));
    // A text without a character could be neither seen nor picked again.
    list.AddText(
        QStringLiteral("ids_prop_text"), Translated("ids_prop_text"), [&text] { return text.GetText(); },
        [&text](const QString& value) {
            // Empty input is refused in the same way as an unchanged text: false, and the old text
            // stays.
            if (value.isEmpty() || value == text.GetText())
                return false;
            text.SetText(value);
            return true;
        },
        true);
    AddPoint(
        list, "ids_prop_position", [&text] { return text.GetPoint(); },
        [&text](Point point) {
            // The x and y rows both end up here with a full point, so one comparison covers either
            // edit.
            if (text.GetPoint() == point)
                return false;
            text.SetPoint(point);
            return true;
        });

    list.AddGroup(Translated("ids_prop_group_font"));
    // A blank face is refused, since EFont::FromString rejects a line whose face is empty and the
    // whole font would then fall back to the default. Trimming is for the check alone; the face is
    // stored as typed.
    list.AddText(
        QStringLiteral("ids_prop_font_face"), Translated("ids_prop_font_face"),
        [&text] { return text.GetFont().m_faceName; },
        [&text](const QString& face) { return !face.trimmed().isEmpty() && WriteFont(text, &EFont::m_faceName, face); });
    // Tenths of a point, shown as points.
    list.AddNumber(
        QStringLiteral("ids_prop_font_size"), Translated("ids_prop_font_size"), 1, EFont::kMaxSize,
        [&text] { return text.GetFont().m_size; },
        [&text](int size) { return WriteFont(text, &EFont::m_size, size); }, 1);
    AddFontSwitch(list, text, "ids_prop_font_bold", &EFont::m_bold);
    AddFontSwitch(list, text, "ids_prop_font_italic", &EFont::m_italic);
    AddFontSwitch(list, text, "ids_prop_font_underline", &EFont::m_underline);
    list.AddColour(
        QStringLiteral("ids_prop_font_colour"), Translated("ids_prop_font_colour"),
        [&text] { return text.GetFont().m_color; },
        [&text](ColorRef color) { return WriteFont(text, &EFont::m_color, color); });
}

} // namespace

void FillPropertyList(KGEAncestor& element, CPropertyList& list)
{
    // Old rows may refer to another element, so they go first. An element that is neither a
    // graphic nor a text leaves the list empty.
    list.Clear();
    if (auto* graph = dynamic_cast<KGraphElement*>(&element))
        ShowGraphProperties(*graph, list);
    else if (auto* text = dynamic_cast<KPDText*>(&element))
        ShowTextProperties(*text, list);
}
