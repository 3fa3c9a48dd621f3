/*
 * Checks the part files under NORVANTA_LIBRARY_DIR, both one by one and as a collection.
 * LibraryFiles finds them on disk and its sorted relative names feed every test: the parameterised
 * ones run once per file, the others walk or search the whole list. Load turns such a name back
 * into a path and parses it, giving null on failure, which the tests assert against before they
 * use the part. The last test also writes a picture of the library to the artifact folder.
 */
#include "common/KPartDescription.h"
#include "platform/gdi/PainterDc.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

// Parameters show as the library name in test listings.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << text.toStdString();
}

namespace {

constexpr int kRaster = 20;

QString LibraryDir() { return QStringLiteral(NORVANTA_LIBRARY_DIR); }

// Library-relative names with "/" as separator, sorted.
std::vector<QString> LibraryFiles()
{
    std::vector<QString> files;
    const QDir root(LibraryDir());
    QDirIterator it(root.path(), {QStringLiteral("*.npd")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(root.relativeFilePath(it.next()));
    // The search for required names is a binary search and relies on this order; it also keeps the
    // test order and the picture layout independent of how the disk lists its files.
    std::sort(files.begin(), files.end());
    return files;
}

std::unique_ptr<KPartDescription> Load(const QString& relative)
{
    return KPartDescription::FromPath(QDir(LibraryDir()).filePath(relative));
}

// The pointers still belong to the part, so they are valid only while it lives.
std::vector<const KGraphElement*> Outlets(const KPartDescription& part)
{
    std::vector<const KGraphElement*> outlets;
    for (const auto& element : part.GetGraphElements())
        if (element->GetKind() == KGraphElement::kOutlet)
            outlets.push_back(element.get());
    return outlets;
}

class LibraryPartTest : public ::testing::TestWithParam<QString> {};

TEST_P(LibraryPartTest, ReadsWithItsNameTypeAndOutletsOnTheRaster)
{
    const auto part = Load(GetParam());
    ASSERT_TRUE(part);
    // The generator writes the text as the part writes itself, so saving a library part changes nothing.
    QFile file(QDir(LibraryDir()).filePath(GetParam()));
    // Opened without the Text flag, so line endings are compared exactly as stored.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(part->WriteToString(true), QString::fromUtf8(file.readAll()));
    // A part names itself by its library path with backslashes: "Passive/Resistor.npd" must hold
    // the name "Passive\Resistor.npd".
    QString expectedName = GetParam();
    expectedName.replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_EQ(part->GetName(), expectedName);
    EXPECT_FALSE(part->GetType().isEmpty());
    EXPECT_FALSE(part->GetMemo().isEmpty());

    const auto outlets = Outlets(*part);
    ASSERT_FALSE(outlets.empty());
    // Repeated numbers collapse in the set: outlets 1, 2, 2 leave two entries against three
    // outlets, and the size comparison after the loop fails.
    QSet<int> numbers;
    for (const KGraphElement* outlet : outlets) {
        const Point at = outlet->GetOutletPoint();
        SCOPED_TRACE(testing::Message() << "outlet " << outlet->GetOutletNumber() << " at " << at.x << "," << at.y);
        EXPECT_EQ(at.x % kRaster, 0);
        EXPECT_EQ(at.y % kRaster, 0);
        EXPECT_GT(outlet->GetOutletNumber(), 0);
        numbers.insert(outlet->GetOutletNumber());
    }
    EXPECT_EQ(numbers.size(), qsizetype(outlets.size())) << "outlet numbers repeat";
}

// No pixel of the part, drawn alone at one pixel a part unit, lies outside its box (the centre plus and
// minus GetSize) grown by a few pixels for the width of the lines.
TEST_P(LibraryPartTest, DrawsInsideItsSize)
{
    const auto part = Load(GetParam());
    ASSERT_TRUE(part);
    // These are half extents, measured from the centre to each side.
    const Size half = part->GetSize();
    ASSERT_GT(half.cx, 0);
    ASSERT_GT(half.cy, 0);

    constexpr int kMargin = 40;
    constexpr int kSlack = 3;
    // The margin leaves room around the box where stray ink can be seen. A half size of 40 by 20
    // gives a bitmap of 160 by 120 with the centre at 80,60.
    auto dc = PainterDc::CreateMemory({2 * (half.cx + kMargin), 2 * (half.cy + kMargin)});
    ASSERT_TRUE(dc);
    const Point centre(half.cx + kMargin, half.cy + kMargin);
    part->Draw(dc.get(), false, centre, 0, false, false, 0, Rgb(0, 0, 0));

    const QImage& image = *dc->Pixels();
    // The added 1 counts the centre pixel. With the half size 40 by 20, x runs from 80 - 43 = 37
    // to 123 and y from 60 - 23 = 37 to 83.
    const QRect allowed(centre.x - half.cx - kSlack, centre.y - half.cy - kSlack, 2 * (half.cx + kSlack) + 1,
                        2 * (half.cy + kSlack) + 1);
    int inkInside = 0;
    // Starts null and grows to the bounding box of all stray pixels, so it stays null exactly when
    // there are none, and a failure can report how far the ink reaches.
    QRect outside;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xffffffff) {
                if (allowed.contains(x, y))
                    ++inkInside;
                else
                    outside |= QRect(x, y, 1, 1);
            }
    // An empty picture would pass the check for stray ink, so some ink inside is demanded as well.
    EXPECT_GT(inkInside, 0);
    EXPECT_TRUE(outside.isNull()) << "ink outside the size, x " << outside.left() << ".." << outside.right()
                                  << ", y " << outside.top() << ".." << outside.bottom() << ", allowed x "
                                  << allowed.left() << ".." << allowed.right() << ", y " << allowed.top()
                                  << ".." << allowed.bottom();
}

// GoogleTest accepts only ASCII letters, digits and underscores here. The extension is cut and the
// rest replaced: "Passive/Capacitor polarised.npd" becomes "Passive_Capacitor_polarised". Names
// must stay unique, so two files may not differ in punctuation alone.
std::string TestName(const testing::TestParamInfo<QString>& info)
{
    std::string name;
    for (const QChar c : info.param.chopped(4))
        name += c.isLetterOrNumber() && c.unicode() < 128 ? char(c.unicode()) : '_';
    return name;
}

// The folder is read when the tests are registered, before any of them runs, so a new part file
// gets both tests without a change here.
INSTANTIATE_TEST_SUITE_P(EveryPart, LibraryPartTest, testing::ValuesIn(LibraryFiles()), TestName);

TEST(LibraryTest, HoldsTheCommonSymbols)
{
    const auto files = LibraryFiles();
    const char* const required[] = {
        "Passive/Resistor.npd", "Passive/Potentiometer.npd", "Passive/Capacitor.npd",
        "Passive/Capacitor polarised.npd", "Passive/Inductor.npd", "Passive/Fuse.npd", "Passive/Crystal.npd",
        "Semiconductors/Diode.npd", "Semiconductors/Diode Zener.npd", "Semiconductors/LED.npd",
        "Semiconductors/Photodiode.npd", "Semiconductors/Transistor NPN.npd", "Semiconductors/Transistor PNP.npd",
        "Semiconductors/MOSFET N-channel.npd", "Semiconductors/MOSFET P-channel.npd",
        "Semiconductors/Operational amplifier.npd", "Sources/Battery.npd", "Sources/Voltage source DC.npd",
        "Sources/Voltage source AC.npd", "Sources/Current source.npd", "Supply/Ground.npd", "Supply/Earth.npd",
        "Supply/Chassis.npd", "Supply/Supply rail.npd", "Switches and relays/Make contact.npd",
        "Switches and relays/Break contact.npd", "Switches and relays/Change-over contact.npd",
        "Switches and relays/Push button.npd", "Switches and relays/Relay coil.npd", "Electromechanical/Lamp.npd",
        "Electromechanical/Motor.npd", "Electromechanical/Generator.npd", "Electromechanical/Loudspeaker.npd",
        "Electromechanical/Microphone.npd", "Connectors/Connector pin.npd", "Connectors/Test point.npd",
    };
    // The comparison is case-sensitive, so folder and file names must match the list exactly.
    for (const char* name : required)
        EXPECT_TRUE(std::binary_search(files.begin(), files.end(), QString::fromUtf8(name))) << name;
}

// Drawings keep parts under their GUIDs, so two library files with one GUID would be taken for each other.
TEST(LibraryTest, NoTwoPartsShareAGuid)
{
    QSet<QString> guids;
    for (const QString& file : LibraryFiles()) {
        SCOPED_TRACE(file.toStdString());
        const auto part = Load(file);
        ASSERT_TRUE(part);
        // The first GUID is stored before the last one is looked up, so a part whose two GUIDs are
        // equal fails too.
        for (const QString& guid : {part->GetFirstGuid(), part->GetLastGuid()}) {
            EXPECT_FALSE(guids.contains(guid)) << guid.toStdString();
            guids.insert(guid);
        }
    }
}

// The whole library on one sheet, each part with its name, for a person to look at.
TEST(LibraryTest, PaintsTheWholeLibraryAsOnePicture)
{
    const auto files = LibraryFiles();
    ASSERT_FALSE(files.empty());
    // Cells in part units; two device pixels for three units.
    constexpr int kColumns = 8;
    constexpr int kCell = 300;
    constexpr int kNameHeight = 60;
    // Rounds up so that a partly filled last row gets its space: 36 files make (36 + 7) / 8 = 5
    // rows.
    const int rows = (int(files.size()) + kColumns - 1) / kColumns;
    const Size sheet(kColumns * kCell, rows * (kCell + kNameHeight));
    // Scaled like the mapping set below, so the sheet just fits: 8 columns of 300 units are 2400
    // units, or 1600 pixels.
    auto dc = PainterDc::CreateMemory({sheet.cx * 2 / 3, sheet.cy * 2 / 3});
    ASSERT_TRUE(dc);
    dc->SetMapMode(MapMode::Anisotropic);
    dc->SetWindowExtent({3, 3});
    dc->SetViewportExtent({2, 2});

    Font font;
    font.faceName = QStringLiteral("Arial");
    font.height = -30;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        const auto part = Load(files[i]);
        ASSERT_TRUE(part);
        const int left = int(i % kColumns) * kCell;
        // A row is as high as a cell plus its name strip: file 10 falls in column 2 of row 1, at
        // left 600 and top 360.
        const int top = int(i / kColumns) * (kCell + kNameHeight);
        dc->SelectPen(Pen::Simple(PenStyle::Solid, 0, Rgb(210, 210, 210)));
        dc->SelectBrush(Brush::HollowBrush());
        dc->DrawRectangle({left, top, left + kCell, top + kCell + kNameHeight});
        // Keeps pens, brushes and other state that the part selects from leaking into the name and
        // the next cell.
        dc->SaveState();
        part->Draw(dc.get(), false, Point(left + kCell / 2, top + kCell / 2), 0, false, false, 0, Rgb(0, 0, 0));
        dc->RestoreState();
        dc->SelectFont(font);
        dc->SetBackgroundMode(BackgroundMode::Transparent);
        dc->SetTextColor(Rgb(0, 0, 160));
        Rect box(left, top + kCell, left + kCell, top + kCell + kNameHeight);
        // Leaves the bare file name: "Passive/Resistor.npd" is shown as "Resistor".
        QString name = files[i].section(QLatin1Char('/'), -1).chopped(4);
        dc->DrawTextBox(name, box, TextBox::Center | TextBox::SingleLine | TextBox::NoPrefix);
    }

    const QString path = QDir(testsupport::ArtifactDir()).filePath(QStringLiteral("library.png"));
    ASSERT_TRUE(dc->Pixels()->save(path));
    // Loads the saved file again to prove that it decodes as an image.
    EXPECT_FALSE(QImage(path).isNull());
}

} // namespace
