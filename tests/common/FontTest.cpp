#include "common/EFont.h"
#include "common/KFontCollection.h"

#include "common/StringStorage.h"
#include "platform/framework/SettingsStore.h"
#include "tests/support/TestSupport.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

EFont MakeFont(const QString& face, int size, bool bold = false, bool italic = false, bool underline = false,
           ColorRef color = 0)
{
    EFont f;
    f.m_faceName = face;
    f.m_size = size;
    f.m_bold = bold;
    f.m_italic = italic;
    f.m_underline = underline;
    f.m_color = color;
    return f;
}

QString NextLine(IStringDocRead& in)
{
    QString line;
    return in.ReadLine(line) ? line : QStringLiteral("(end of text)");
}

TEST(EFontTest, OneLineFormRoundTripsAwkwardFaces)
{
    const EFont rows[] = {
        EFont(),
        MakeFont("Times New Roman", 125, true, false, true, 0x0000FF),
        MakeFont("A, B,,C", 80, false, true),
        MakeFont("0", 100),
        MakeFont(" leading and trailing ", 100),
        MakeFont("Noto Sans 日本語 Ünïcode", 240, true, true, true, 0xFFFFFF),
        MakeFont("</objprops>", 100),
        MakeFont("&lt; &amp; &#10;", 100),
        MakeFont("two\nlines\r", 100),
    };
    for (const EFont& font : rows) {
        SCOPED_TRACE(font.m_faceName.toStdString());
        const QString line = font.ToString();
        EXPECT_NE(line, "0");
        EXPECT_FALSE(line.contains('\n') || line.contains('\r') || line.startsWith('<'));
        EXPECT_EQ(EFont::String2Efont(line, 1), font);
    }
}

TEST(EFontTest, StoredForm)
{
    // Stored format, read by every drawing ever written: do not edit.
    const EFont font = MakeFont("Times New Roman", 125, true, false, true, 0x0000FF);
    EXPECT_EQ(font.ToString(), "125,1,0,1,255,Times New Roman");
    EXPECT_EQ(MakeFont("A, B & C", 80, false, true).ToString(), "80,0,1,0,0,A, B &amp; C");
    EXPECT_EQ(KFontCollection().ToString(), "100,0,0,0,0,Arial\n100,0,0,0,0,Arial\n80,0,0,0,0,Arial\n"
                                            "80,0,0,0,0,Arial\n100,0,0,0,0,Arial\n");
}

TEST(EFontTest, LinesThatAreNoFontGiveTheDefaultFont)
{
    const EFont marker = MakeFont("Courier New", 90, true);
    struct Row {
        const char* name;
        QString line;
    };
    const Row rows[] = {
        {"the record's default mark", "0"},
        {"empty", ""},
        {"a field missing", "100,0,0,0,Arial"},
        {"size 0", "0,0,0,0,0,Arial"},
        {"negative size", "-100,0,0,0,0,Arial"},
        {"no face", "100,0,0,0,0,"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EFont::String2Efont(row.line, 1), EFont());
        EFont font = marker;
        EXPECT_FALSE(font.FromString(row.line, 1));
        EXPECT_EQ(font, marker);
    }
}

TEST(EFontTest, ReadsAreBroughtIntoRange)
{
    const EFont font = EFont::String2Efont("99999999,5,0,0,4294967295,Arial", 1);
    EXPECT_EQ(font.m_size, EFont::kMaxSize);
    EXPECT_TRUE(font.m_bold);
    EXPECT_EQ(font.m_color, 0xFFFFFFu);
}

TEST(EFontTest, ReadsTheVersion30Form)
{
    EXPECT_EQ(EFont::String2Efont("120,1,0,1,Times New Roman", EFont::kForm30),
              MakeFont("Times New Roman", 120, true, false, true));
    // Without a colour field the last comma still belongs to the face.
    EXPECT_EQ(EFont::String2Efont("80,0,1,0,A,B", EFont::kForm30), MakeFont("A,B", 80, false, true));
    EXPECT_EQ(EFont::String2Efont("80,0,1,Arial", EFont::kForm30), EFont());
}

TEST(KFontCollectionTest, BuiltInFontsAndIndexChecks)
{
    const KFontCollection fonts;
    const int sizes[] = {100, 100, 80, 80, 100};
    for (int kind = 0; kind < KFontCollection::kCount; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(fonts.GetEfont(kind), MakeFont("Arial", sizes[kind]));
    }

    testsupport::ScopedAssertRecorder asserts;
    KFontCollection changed;
    EXPECT_EQ(fonts.GetEfont(5), EFont());
    EXPECT_EQ(fonts.GetEfont(-1), EFont());
    changed.SetEfont(5, MakeFont("Courier New", 90));
    EXPECT_EQ(asserts.Assertions().size(), 3u);
    EXPECT_EQ(changed.ToString(), fonts.ToString());
}

KFontCollection Unusual()
{
    KFontCollection fonts;
    fonts.SetEfont(0, MakeFont("Liberation Serif", 180, true));
    fonts.SetEfont(1, MakeFont("A, B", 95, false, true, false, 0x00FF00));
    fonts.SetEfont(2, MakeFont("0", 70, false, false, true));
    fonts.SetEfont(3, MakeFont("DejaVu Sans Ünï", 60, true, true, true, 0x123456));
    fonts.SetEfont(4, MakeFont("Courier New", 140));
    return fonts;
}

TEST(KFontCollectionTest, TextReadsBackExactlyAndNoFurther)
{
    const QString text = Unusual().ToString();
    EXPECT_EQ(text.count('\n'), KFontCollection::kCount);
    KStringStringRead in(text + "<next>\n");
    KFontCollection read;
    ASSERT_TRUE(read.FromTokens(in, true));
    EXPECT_EQ(read.ToString(), text);
    EXPECT_EQ(NextLine(in), "<next>");
}

TEST(KFontCollectionTest, ReadsTheVersion30Form)
{
    KStringStringRead in("140,1,0,0,Arial\n"
                         "100,0,0,0,Times New Roman\n"
                         "80,0,1,0,Arial\n"
                         "80,0,0,1,Arial\n"
                         "120,1,1,1,Courier New\n"
                         "1\n");
    KFontCollection read;
    ASSERT_TRUE(read.FromTokens(in, false));
    EXPECT_EQ(read.GetEfont(0), MakeFont("Arial", 140, true));
    EXPECT_EQ(read.GetEfont(1), MakeFont("Times New Roman", 100));
    EXPECT_EQ(read.GetEfont(2), MakeFont("Arial", 80, false, true));
    EXPECT_EQ(read.GetEfont(3), MakeFont("Arial", 80, false, false, true));
    EXPECT_EQ(read.GetEfont(4), MakeFont("Courier New", 120, true, true, true));
    EXPECT_EQ(NextLine(in), "1");
}

TEST(KFontCollectionTest, DamagedTextFailsAndStaysInStep)
{
    const QString text = Unusual().ToString();
    const qsizetype fifthLine = text.lastIndexOf('\n', -2) + 1;
    for (qsizetype n = 0; n <= fifthLine; ++n) {
        SCOPED_TRACE(n);
        KStringStringRead in(text.left(n));
        KFontCollection read;
        EXPECT_FALSE(read.FromTokens(in, true));
    }

    // A damaged font line keeps its font and the others are read; a tag stops the reader on it.
    KStringStringRead damaged("180,1,0,0,0,Serif\nbroken\n80,0,0,0,0,A\n80,0,0,0,0,B\n100,0,0,0,0,C\n<next>\n");
    KFontCollection read;
    EXPECT_FALSE(read.FromTokens(damaged, true));
    EXPECT_EQ(read.GetEfont(0), MakeFont("Serif", 180, true));
    EXPECT_EQ(read.GetEfont(1), KFontCollection::GetBuiltInFont(1));
    EXPECT_EQ(read.GetEfont(4), MakeFont("C", 100));
    EXPECT_EQ(NextLine(damaged), "<next>");

    KStringStringRead tag("180,1,0,0,0,Serif\n<repository>\nnext\n");
    EXPECT_FALSE(read.FromTokens(tag, true));
    EXPECT_EQ(NextLine(tag), "next");
}

TEST(KFontCollectionTest, SavedFontsAreTheFontsOfNewDrawings)
{
    testsupport::ClearSettings();
    KFontCollection fonts = Unusual();
    fonts.Init();
    EXPECT_EQ(fonts.ToString(), KFontCollection().ToString());

    Unusual().SaveFonts();
    fonts.Init();
    EXPECT_EQ(fonts.ToString(), Unusual().ToString());

    // The store is outside input: what does not read as a font gives the built-in font of its kind.
    {
        QSettings settings = SettingsStore();
        const QStringList keys = settings.allKeys();
        ASSERT_EQ(keys.size(), KFontCollection::kCount);
        settings.setValue(keys[0], "garbage");
        settings.setValue(keys[1], QStringList{"100", "0"});
        settings.setValue(keys[2], 42);
    }
    fonts.Init();
    int builtIn = 0;
    for (int kind = 0; kind < KFontCollection::kCount; ++kind)
        builtIn += fonts.GetEfont(kind) == KFontCollection::GetBuiltInFont(kind) ? 1 : 0;
    EXPECT_EQ(builtIn, 3);
    testsupport::ClearSettings();
}

TEST(EFontTest, DeviceFontIsInDocumentUnits)
{
    struct Row {
        int size;
        int32_t height; // -MulDiv(size, 254, 720), never 0 (the device's default size)
    };
    const Row rows[] = {{100, -35}, {80, -28}, {120, -42}, {1, -1}, {EFont::kMaxSize, -3528}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(MakeFont("Arial", row.size).GetLogFont().height, row.height);
    }
    const Font device = MakeFont("DejaVu Sans", 100, true, true, true, 0x0000FF).GetLogFont();
    EXPECT_EQ(device.weight, 700);
    EXPECT_TRUE(device.italic);
    EXPECT_TRUE(device.underline);
    EXPECT_EQ(device.faceName, "DejaVu Sans");
    EXPECT_EQ(device.escapement, 0);
    EXPECT_EQ(EFont().GetLogFont().weight, 400);
}

TEST(KFontCollectionTest, DeviceFontsFollowKindTurnsAndChanges)
{
    KFontCollection fonts;
    const int32_t escapements[] = {0, 450, 900, 1350, 1800, -1350, -900, -450};
    for (int turns = 0; turns < 8; ++turns) {
        SCOPED_TRACE(turns);
        Font expected = fonts.GetEfont(2).GetLogFont();
        expected.escapement = escapements[turns];
        EXPECT_EQ(fonts.GetFont(2, turns), expected);
    }
    EXPECT_EQ(fonts.GetFont(1, 9).escapement, 450);
    EXPECT_EQ(fonts.GetFont(1, -2).escapement, -900);

    fonts.SetEfont(3, MakeFont("Courier New", 140, true));
    EXPECT_EQ(fonts.GetFont(3, 2).faceName, "Courier New");
    EXPECT_EQ(fonts.GetFont(3, 2).height, -49);
    KStringStringRead in(Unusual().ToString());
    ASSERT_TRUE(fonts.FromTokens(in, true));
    EXPECT_EQ(fonts.GetFont(0, 0), Unusual().GetEfont(0).GetLogFont());

    testsupport::ScopedAssertRecorder asserts;
    EXPECT_EQ(fonts.GetFont(5, 0), EFont().GetLogFont());
    EXPECT_EQ(asserts.Assertions().size(), 1u);
}

} // namespace
