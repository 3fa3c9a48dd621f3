/*
 * Checks that the program's texts are complete. One test scans the source folders for translation
 * keys, adds those of the resource tables and looks each one up in English; the other walks the
 * menus and tool bars and requires a prompt and a tooltip key for each command.
 */
#include "common/KTranslator.h"
#include "editor/resources/EditorResources.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// Every translation key that the program's sources spell out and every key of the resource tables.
QSet<QString> KeysInUse()
{
    QSet<QString> keys;
    // Matches a key right after an opening quote and captures it without the quote. The closing
    // quote is not required, so a literal that goes on after the key counts too.
    const QRegularExpression literal(QStringLiteral("\"(ids_[A-Za-z0-9_+\\-]+)"));
    for (const char* folder : {"editor", "common", "platform", "symbol_editor"}) {
        QDirIterator files(QStringLiteral(NORVANTA_SOURCE_DIR "/") + QLatin1String(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& match : literal.globalMatch(text))
                keys.insert(match.captured(1));
        }
    }
    for (const QString& key : editorres::TranslationKeys())
        keys.insert(key);
    return keys;
}

TEST(TranslationKeysTest, EnglishHasATextForEveryKeyInUse)
{
    KTranslator translator;
    ASSERT_TRUE(translator.Init(nullptr, QStringLiteral("english"), QStringLiteral(NORVANTA_SOURCE_DIR "/lang")));
    const QSet<QString> keys = KeysInUse();
    // Guards against an empty scan: with a wrong source folder few keys would be found, and the
    // test below would pass without checking much.
    EXPECT_GT(keys.size(), 250);
    QStringList missing;
    for (const QString& key : keys) {
        // A key without a text comes back unchanged, which is how a gap shows.
        if (translator.TranslateString(key) == key)
            missing.append(key);
    }
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "lang/english.ini lacks: " << missing.join(QStringLiteral(", ")).toStdString();
}

TEST(TranslationKeysTest, EveryCommandOfTheMenusAndBarsHasAPromptAndATooltip)
{
    const FrameResources frame = editorres::FrameResourceTables();
    std::vector<int> ids;
    // A lambda declared with auto cannot name itself in its own body, so it is passed to itself to
    // descend into the submenus.
    const auto collect = [&ids](const auto& self, const std::vector<MenuEntry>& entries) -> void {
        for (const MenuEntry& entry : entries) {
            // An id of 0 stands for no command, but such an entry may still hold a submenu.
            if (entry.id != 0)
                ids.push_back(entry.id);
            self(self, entry.submenu);
        }
    };
    collect(collect, frame.menu);
    collect(collect, editorres::DrawingMenu());
    for (const ToolBarResource& bar : {editorres::MainToolBar(), editorres::GraphicsToolBar()}) {
        for (const ToolBarEntry& entry : bar.entries) {
            if (entry.kind == ToolBarEntry::Kind::Button)
                ids.push_back(entry.id);
        }
    }
    for (int id : ids) {
        SCOPED_TRACE(id);
        const auto it = frame.commandStrings.find(id);
        // Fatal, because the lines below read through the iterator.
        ASSERT_NE(it, frame.commandStrings.end());
        EXPECT_TRUE(PromptKeyOf(it->second).endsWith(QLatin1String("_s")));
        EXPECT_TRUE(TooltipKeyOf(it->second).endsWith(QLatin1String("_t")));
    }
}

} // namespace
