/*
 * Loads language files through KTranslator::Init and checks what lookups, menus, dialogs and
 * format strings make of them. Lookups depend on the state the last Init left, so the fixture
 * class loads "testlang" before each of its tests, while the tests of loading build their own
 * translator. A key without a translation comes back unchanged, which is why plain texts such as
 * "OK" can pass through the same calls as keys. Log captures show which problems are reported and
 * how often. FillFormat is static and needs no loaded language.
 */
#include "common/KTranslator.h"

#include "tests/support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QString FixtureLangDir()
{
    return testsupport::FixturePath("lang");
}

// Counts entries, not occurrences: a message that holds the part twice still adds one, whatever
// its level.
int CountContaining(const testsupport::ScopedLogCapture& log, const QString& part)
{
    int n = 0;
    for (const KLogger::Entry& entry : log.Entries())
        n += entry.message.contains(part) ? 1 : 0;
    return n;
}

// A translator loaded with the test language.
class KTranslatorTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a language. Loading comes
    // before a test opens its own capture, so warnings about the fixture file's malformed lines do
    // not end up in it.
    void SetUp() override { ASSERT_TRUE(m_translator.Init(nullptr, "testlang", FixtureLangDir())); }
    KTranslator m_translator;
};

TEST(KTranslatorInitTest, MissingFileFailsAndLeavesKeysUntranslated)
{
    KTranslator translator;
    // Loads a good language first, so that the failed Init below must also drop strings already
    // held: "ids_plain" gives "Plain" here and the bare key afterwards.
    ASSERT_TRUE(translator.Init(nullptr, "testlang", FixtureLangDir()));
    ASSERT_EQ(translator.TranslateString("ids_plain"), "Plain");

    testsupport::ScopedLogCapture log;
    EXPECT_FALSE(translator.Init(nullptr, "klingon", FixtureLangDir()));
    EXPECT_FALSE(translator.IsLoaded());
    EXPECT_EQ(translator.TranslateString("ids_plain"), "ids_plain");
    EXPECT_EQ(CountContaining(log, "klingon"), 1);
    // Without a language nothing is reported as missing: the failed Init said it all.
    EXPECT_EQ(CountContaining(log, "ids_plain"), 0);
}

TEST(KTranslatorInitTest, RefusesLanguageNamesThatLeaveTheFolder)
{
    // Each of these would reach a real file if it were joined to the folder as it stands.
    const QString absolute = QDir(FixtureLangDir()).filePath("testlang");
    // Covers an empty name, steps to the parent or current folder with both separators, an
    // absolute path, a leading dot and a drive prefix. The null character is added as a QChar
    // because a QString built from a C string literal would end before it.
    const QString names[] = {"", "..", "../lang/testlang", "./testlang", "..\\lang\\testlang", absolute,
                             ".testlang", "c:testlang", QString("testlang") + QChar(0)};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        testsupport::ScopedLogCapture log;
        KTranslator translator;
        EXPECT_FALSE(translator.Init(nullptr, name, FixtureLangDir()));
        EXPECT_EQ(translator.TranslateString("ids_plain"), "ids_plain");
    }
}

TEST(KTranslatorInitTest, FindsTheFileWhateverTheCaseOfTheName)
{
    KTranslator translator;
    // On a case-sensitive file system, opening the name as given cannot match both "TestLang" and
    // "testlang", so the lookup has to compare names without regard to case.
    EXPECT_TRUE(translator.Init(nullptr, "TestLang", FixtureLangDir()));
    EXPECT_EQ(translator.TranslateString("ids_plain"), "Plain");
}

TEST(KTranslatorInitTest, TheShippedEnglishIsReadWithoutComplaint)
{
    struct Row { const char* name; QString dir; };
    // The tree's file, and the copy the build puts beside the programs.
    const Row rows[] = {{"tree", QDir(testsupport::FixturePath("../../lang")).absolutePath()},
                        {"beside the program", KTranslator::DefaultLanguageDir()}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::ScopedLogCapture log(KLogger::kWarning);
        KTranslator translator;
        ASSERT_TRUE(translator.Init(nullptr, KTranslator::kDefaultLanguage, row.dir));
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message.toStdString();
        EXPECT_EQ(translator.TranslateString("ids_tb_name"), "Name:");
        EXPECT_EQ(translator.TranslateString("ids_tb_revision"), "Revision:");
    }
    KTranslator translator;
    // With no folder argument, Init must find the default language by itself.
    EXPECT_TRUE(translator.Init(nullptr, KTranslator::kDefaultLanguage));
}

TEST(KTranslatorInitTest, ReadsUtf16WithAByteOrderMark)
{
    // The carriage return must not stay in the value, and the letters outside ASCII show that both
    // bytes of each unit are put together in the right order.
    const QString text = QString::fromUtf8("[strings]\r\nids_size=Größe\r\n");
    for (const QStringConverter::Encoding encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        SCOPED_TRACE(QStringConverter::nameForEncoding(encoding));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath("utf16.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The byte order mark is what tells the two encodings apart. The encoding is done when the
        // result is converted for write(), so the temporary encoder has to live in the same full
        // expression.
        file.write(QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(text));
        file.close();

        KTranslator translator;
        ASSERT_TRUE(translator.Init(nullptr, "utf16", dir.path()));
        EXPECT_EQ(translator.TranslateString("ids_size"), QString::fromUtf8("Größe"));
    }
}

TEST(KTranslatorInitTest, SurvivesAFileOfGarbage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray bytes;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The unsigned
    // product wraps modulo 2^32, and the top byte is used because the low bits of such a generator
    // repeat after short periods.
    quint32 seed = 12345;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes.append(char(seed >> 24));
    }
    QFile file(dir.filePath("garbage.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    testsupport::ScopedLogCapture log;
    KTranslator translator;
    // The result is left unchecked: garbage may load or be refused, as long as no translation
    // comes of it and the log stays short.
    translator.Init(nullptr, "garbage", dir.path());
    EXPECT_EQ(translator.TranslateString("ids_plain"), "ids_plain");
    // The malformed lines are named up to a limit, then counted once.
    EXPECT_LE(log.Entries().size(), 25u);
}

TEST_F(KTranslatorTest, ReadsTheFixtureLanguage)
{
    struct Row { const char* key; QString expected; };
    // A value may itself contain "=", and its trailing blank is kept. "ids_two_lines" holds a real
    // line break, whereas "ids_other_escape" keeps the backslash and the t as two characters.
    // "ids_empty" expects "" and not its key, since an empty value counts as a translation.
    const Row rows[] = {
        {"ids_plain", "Plain"},
        {"ids_padded", "Padded key"},
        {"ids_trailing", "Ends in a blank "},
        {"ids_equals", "a=b=c"},
        {"ids_two_lines", "first\nsecond"},
        {"ids_backslash", "C:\\temp\\new a\\nb"},
        {"ids_other_escape", "keep \\t as written"},
        {"ids_umlaut", QString::fromUtf8("Größe – Ωmega 図")},
        {"ids_empty", ""},
        {"ids_percent", "Zoom %d%%"},
        {"ids_dup", "second"},
        {"ids_after_reserved", "read again"},
        // Entries outside [strings] are not translations.
        {"ids_before_section", "ids_before_section"},
        {"ids_in_reserved", "ids_in_reserved"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(m_translator.TranslateString(row.key), row.expected);
    }
}

TEST(KTranslatorInitTest, NamesEachMalformedLineOnce)
{
    // Opened before Init, because the malformed lines are reported while the file loads.
    testsupport::ScopedLogCapture log(KLogger::kWarning);
    KTranslator translator;
    ASSERT_TRUE(translator.Init(nullptr, "testlang", FixtureLangDir()));
    EXPECT_EQ(CountContaining(log, "skipped"), 3);
    for (const char* line : {"line 4:", "line 15:", "line 16:"})
        EXPECT_EQ(CountContaining(log, line), 1) << line;
}

TEST_F(KTranslatorTest, AMissingKeyComesBackAsItselfAndIsLoggedOnce)
{
    testsupport::ScopedLogCapture log(KLogger::kWarning);
    // Three lookups may log only one warning. The second missing key still gets its own, so the
    // record has to be kept per key and not as a single flag.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_translator.TranslateString("ids_nowhere"), "ids_nowhere");
    EXPECT_EQ(m_translator.TranslateString("ids_elsewhere"), "ids_elsewhere");
    EXPECT_EQ(CountContaining(log, "ids_nowhere"), 1);
    EXPECT_EQ(CountContaining(log, "ids_elsewhere"), 1);
    EXPECT_EQ(log.Entries().front().level, KLogger::kWarning);
}

TEST_F(KTranslatorTest, TranslatesANestedMenuInPlace)
{
    QMenu file("ids_plain");
    QAction* open = file.addAction("ids_padded");
    QAction* plain = file.addAction("Exit");
    QMenu* recent = file.addMenu("ids_equals");
    QAction* deep = recent->addAction("ids_umlaut");
    QMenu* deeper = recent->addMenu("ids_dup");
    // The chain now runs from recent to deeper and back to recent, so a walk has to remember the
    // menus it has visited. Adding an existing menu does not pass ownership, so recent still
    // belongs to file and is destroyed once.
    deeper->addMenu(recent);  // a cycle must not hang

    m_translator.TranslateMenu(&file);
    EXPECT_EQ(file.title(), "Plain");
    EXPECT_EQ(open->text(), "Padded key");
    EXPECT_EQ(plain->text(), "Exit");
    EXPECT_EQ(recent->title(), "a=b=c");
    EXPECT_EQ(deep->text(), QString::fromUtf8("Größe – Ωmega 図"));
    EXPECT_EQ(deeper->title(), "second");
}

TEST_F(KTranslatorTest, TranslatesACommandStringPartByPart)
{
    struct Row { const char* name; QString resource, joined, prompt, tooltip; };
    // The line break divides prompt from tooltip, and each part is looked up alone. "\nids_padded"
    // has an empty prompt but keeps its break when joined, "ids_plain" gains none, and a missing
    // key in one part leaves the other translated.
    const Row rows[] = {
        {"both", "ids_plain\nids_padded", "Plain\nPadded key", "Plain", "Padded key"},
        {"prompt only", "ids_plain", "Plain", "Plain", ""},
        {"tooltip only", "\nids_padded", "\nPadded key", "", "Padded key"},
        {"missing key", "ids_plain\nids_nowhere", "Plain\nids_nowhere", "Plain", "ids_nowhere"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(m_translator.TranslateMenuString(row.resource), row.joined);
        EXPECT_EQ(m_translator.TranslatePrompt(row.resource), row.prompt);
        EXPECT_EQ(m_translator.TranslateTooltip(row.resource), row.tooltip);
    }
}

TEST_F(KTranslatorTest, TranslatesTheKeysOfADialogAndLeavesOtherTexts)
{
    QDialog dialog;
    dialog.setWindowTitle("ids_plain");
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel("ids_padded");
    auto* unit = new QLabel("[0,1mm]");
    auto* ok = new QPushButton("OK");
    auto* group = new QGroupBox("ids_equals");
    // Parented to the group and not put in the layout, so the walk reaches it only by going down
    // through the group box.
    auto* check = new QCheckBox("ids_umlaut", group);
    auto* radio = new QRadioButton("Text:", group);
    auto* edit = new QLineEdit;
    edit->setPlaceholderText("ids_trailing");
    edit->setToolTip("ids_dup");
    auto* combo = new QComboBox;
    // The last item becomes blank, as its key has an empty translation, while "1:1" is no key and
    // stays.
    combo->addItems({"ids_plain", "1:1", "ids_empty"});
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    auto* pageLabel = new QLabel("ids_after_reserved", page);
    tabs->addTab(page, "ids_padded");
    tabs->addTab(new QWidget, "General");
    // Adding to the layout makes each widget a child of the dialog, which puts it within reach of
    // the walk and has it deleted with the dialog. The list type is spelled out because the
    // pointers differ in type.
    for (QWidget* w : std::initializer_list<QWidget*>{label, unit, ok, group, edit, combo, tabs})
        layout->addWidget(w);

    m_translator.TranslateWidgetTree(&dialog);
    EXPECT_EQ(dialog.windowTitle(), "Plain");
    EXPECT_EQ(label->text(), "Padded key");
    EXPECT_EQ(unit->text(), "[0,1mm]");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(group->title(), "a=b=c");
    EXPECT_EQ(check->text(), QString::fromUtf8("Größe – Ωmega 図"));
    EXPECT_EQ(radio->text(), "Text:");
    EXPECT_EQ(edit->placeholderText(), "Ends in a blank ");
    EXPECT_EQ(edit->toolTip(), "second");
    EXPECT_EQ(combo->itemText(0), "Plain");
    EXPECT_EQ(combo->itemText(1), "1:1");
    EXPECT_EQ(combo->itemText(2), "");
    EXPECT_EQ(tabs->tabText(0), "Padded key");
    EXPECT_EQ(tabs->tabText(1), "General");
    EXPECT_EQ(pageLabel->text(), "read again");
}

TEST(KTranslatorFormatTest, FillsTheFirstPlaceholderOnly)
{
    struct Row { const char* name; QString format; QString filledText; QString filledNumber; };
    // Text fills the first %s and a number the first %d; a placeholder of the other kind stays.
    // For "%d%% of %s" the text gives "%d% of a%sb%d" and -42 gives "-42% of %s": the doubled sign
    // shrinks to one, and placeholders inside the inserted text are not filled again. A lone
    // percent sign at the end is kept.
    const Row rows[] = {
        {"string", "Cannot open %s.", "Cannot open a%sb%d.", "Cannot open %s."},
        {"number", "Page %d of 9", "Page %d of 9", "Page -42 of 9"},
        {"second stays", "%s and %s", "a%sb%d and %s", "%s and %s"},
        {"percent sign", "%d%% of %s", "%d% of a%sb%d", "-42% of %s"},
        {"at the end", "100%", "100%", "100%"},
        {"none", "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KTranslator::FillFormat(row.format, QString("a%sb%d")), row.filledText);
        EXPECT_EQ(KTranslator::FillFormat(row.format, -42), row.filledNumber);
    }
}

} // namespace
