/*
 * Loads one language file into a table of keys and texts, and puts those texts in place of keys in
 * strings, menus and widgets. Init drops the previous language, finds and parses the file, and
 * marks the translator loaded only once that has worked. Lookups end in TranslateString, which
 * gives the key itself back when the table has no entry. The menu and widget walks touch only
 * texts that begin with the key prefix. A replaced text no longer holds its key, so loading
 * another language later does not change it.
 */
#include "common/KTranslator.h"

#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "common/TextFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace {

// Far above any real language file; a larger file is not one of ours.
constexpr qint64 kMaxLanguageFileSize = 8 * 1024 * 1024;
// Counted in UTF-16 units; a name of exactly 64 still passes.
constexpr qsizetype kMaxLanguageNameLength = 64;
// A damaged file must not flood the log: the first malformed lines are named, the rest counted.
constexpr int kMaxReportedMalformedLines = 20;

// Resolves the escapes for line break and backslash in one pass from left to right. Any other
// backslash, also one at the very end, stays as it is, so "a\b" is unchanged.
QString Unescape(QStringView value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            if (next == u'n' || next == u'\\') {
                text += next == u'n' ? QChar(u'\n') : QChar(u'\\');
                // Skips the second character too, so it cannot start an escape of its own: two
                // backslashes and an "n" give one backslash and an "n", not a line break.
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

// The language file: "key=translation" lines under [strings]; see docs/file-formats.md.
QHash<QString, QString> ParseLanguageText(const QString& text, const QString& path)
{
    // Before the first header (kNone) every content line is reported as malformed; under an
    // unknown section (kOther) lines are dropped silently, as its header was already logged.
    enum class Section { kNone, kStrings, kOther };
    Section section = Section::kNone;
    QHash<QString, QString> strings;
    int malformed = 0;
    // Counting goes on past the limit, because the closing message needs the full total.
    const auto reportMalformed = [&](int lineNumber) {
        ++malformed;
        if (malformed <= kMaxReportedMalformedLines)
            NV_LOG(KLogger::kWarning,
                   QStringLiteral("Language file %1, line %2: not a \"key=translation\" line under [strings]; skipped")
                       .arg(path, QString::number(lineNumber)));
    };

    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int lineNumber = int(index + 1);
        QStringView line = lines[index];
        // Splitting at "\n" leaves the "\r" of a Windows line end. The value is taken from the
        // untrimmed line, so it would otherwise end in that "\r".
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        // Tested on the trimmed line, so an indented comment counts as one too. It also means that
        // no key can begin with ";" or "#".
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            // A header needs at least one character between the brackets. A malformed one leaves
            // the current section in force.
            if (!trimmed.endsWith(u']') || trimmed.size() < 3) {
                reportMalformed(lineNumber);
                continue;
            }
            const QStringView name = trimmed.sliced(1, trimmed.size() - 2).trimmed();
            if (name.compare(u"strings", Qt::CaseInsensitive) == 0) {
                section = Section::kStrings;
            } else {
                // Other sections are kept free for later use; say so, since a misspelt header hides a whole file.
                section = Section::kOther;
                NV_LOG(KLogger::kWarning, QStringLiteral("Language file %1, line %2: section [%3] is not read")
                                              .arg(path, QString::number(lineNumber), name.toString()));
            }
            continue;
        }
        if (section == Section::kOther)
            continue;
        // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c". The key
        // is trimmed but the value keeps its spaces: "a = b" gives " b".
        const qsizetype equals = line.indexOf(u'=');
        const QStringView key = equals < 0 ? QStringView() : line.first(equals).trimmed();
        if (section == Section::kNone || key.isEmpty()) {
            reportMalformed(lineNumber);
            continue;
        }
        const QString keyText = key.toString();
        if (strings.contains(keyText))
            NV_LOG(KLogger::kWarning,
                   QStringLiteral("Language file %1, line %2: %3 is translated again; the later line counts")
                       .arg(path, QString::number(lineNumber), keyText));
        strings.insert(keyText, Unescape(line.sliced(equals + 1)));
    }
    if (malformed > kMaxReportedMalformedLines)
        NV_LOG(KLogger::kWarning,
               QStringLiteral("Language file %1: %2 malformed lines in all").arg(path, QString::number(malformed)));
    return strings;
}

// Settings written on Windows may spell the language in another case than the file on disk.
QString FindLanguageFile(const QString& languageDir, const QString& language)
{
    const QDir dir(languageDir);
    const QString fileName = language + QStringLiteral(".ini");
    const QFileInfo exact(dir.filePath(fileName));
    // The exact spelling wins where the directory holds several that differ only in case;
    // otherwise the candidates are sorted by name, so the choice does not depend on directory
    // order.
    if (exact.isFile())
        return exact.filePath();
    const QStringList candidates = dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    for (const QString& candidate : candidates) {
        if (candidate.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(candidate);
    }
    return {};
}

// Puts the value in place of the first matching placeholder and turns "%%" into "%"; everything
// else is copied. With 'd' and "3", "%d of %d (100%%)" becomes "3 of %d (100%)". The value is
// appended without being scanned, so a "%" inside it stays as it is.
QString FillFirst(const QString& format, QChar conversion, const QString& value)
{
    QString text;
    text.reserve(format.size() + value.size());
    bool filled = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size()) {
            const QChar next = format[i + 1];
            // Tested before the conversion, so "%%d" comes out as the text "%d" and is not filled.
            if (next == u'%') {
                text += u'%';
                ++i;
                continue;
            }
            if (next == conversion && !filled) {
                text += value;
                filled = true;
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

} // namespace

KTranslator& KTranslator::GetTranslator()
{
    static KTranslator translator;
    return translator;
}

bool KTranslator::Init(const QList<QAction*>* accelerators, const QString& language)
{
    // The default directory is derived from applicationDirPath, which needs an application object.
    NV_ASSERT(QCoreApplication::instance(), Reset(); return false);
    return Init(accelerators, language, DefaultLanguageDir());
}

bool KTranslator::Init([[maybe_unused]] const QList<QAction*>* accelerators, const QString& language,
                       const QString& languageDir)
{
    // Cleared before any check, so a failed Init leaves no language loaded rather than the
    // previous one.
    Reset();
    // The name becomes part of a file path below, so it has to be checked before that.
    if (!IsValidLanguageName(language)) {
        NV_LOG(KLogger::kError, QStringLiteral("Language name refused: \"%1\"").arg(language));
        return false;
    }
    // An empty directory is treated as not found, since QDir would take it to mean the working
    // directory.
    const QString path = languageDir.isEmpty() ? QString() : FindLanguageFile(languageDir, language);
    if (path.isEmpty()) {
        NV_LOG(KLogger::kError, QStringLiteral("Language file not found: %1/%2.ini").arg(languageDir, language));
        return false;
    }
    // The text storage reads every encoding the programs accept; a file this large is not one of ours.
    CTextFileRead file(path);
    QString text;
    // The size is tested first, so that an oversized file is never read into memory.
    if (QFileInfo(path).size() > kMaxLanguageFileSize || !file.IsOpen() || !file.Read(text)) {
        NV_LOG(KLogger::kError, QStringLiteral("Language file cannot be read or is too large: %1").arg(path));
        return false;
    }

    // A readable file without a single usable line still counts as loaded; each key looked up is
    // then reported as missing.
    m_strings = ParseLanguageText(text, path);
    m_language = language;
    m_loaded = true;
    return true;
}

void KTranslator::Reset()
{
    m_strings.clear();
    m_language.clear();
    m_loaded = false;
    // Forgotten with the language, so that the next one gets its own missing keys reported.
    m_reportedMissing.clear();
}

QString KTranslator::DefaultLanguageDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/lang");
}

// Accepts only what can stand as a plain file name before ".ini": no separators, colon or control
// characters. The ban on a leading dot also rules out "..".
bool KTranslator::IsValidLanguageName(const QString& language)
{
    if (language.isEmpty() || language.size() > kMaxLanguageNameLength || language.startsWith(u'.'))
        return false;
    for (const QChar c : language) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool KTranslator::IsTranslationKey(const QString& text)
{
    return text.startsWith(QLatin1String(kKeyPrefix));
}

// An entry with an empty value counts as found and gives an empty text, not the key.
QString KTranslator::TranslateString(const QString& key) const
{
    const auto found = m_strings.constFind(key);
    if (found != m_strings.cend())
        return *found;
    // Without a language every key is missing; the failed Init has been logged once already.
    if (m_loaded && !key.isEmpty() && !m_reportedMissing.contains(key)) {
        // Remembered so that a key looked up on every repaint or menu opening is logged once per
        // loaded language.
        m_reportedMissing.insert(key);
        NV_LOG(KLogger::kWarning, QStringLiteral("No translation of %1 in language %2").arg(key, m_language));
    }
    return key;
}

// Text without the prefix skips the lookup, so ordinary text never causes a missing-key warning.
QString KTranslator::TranslateIfKey(const QString& text) const
{
    return IsTranslationKey(text) ? TranslateString(text) : text;
}

void KTranslator::TranslateMenu(QMenu* menu) const
{
    NV_ASSERT(menu, return);
    QSet<const QMenu*> visited;
    TranslateMenuRecursive(menu, visited);
}

void KTranslator::TranslateActions(const QList<QAction*>& actions) const
{
    QSet<const QMenu*> visited;
    TranslateActionsRecursive(actions, visited);
}

void KTranslator::TranslateMenuRecursive(QMenu* menu, QSet<const QMenu*>& visited) const
{
    // A menu reachable twice (or from itself) is translated once.
    if (visited.contains(menu))
        return;
    // Marked before descending; marking afterwards would let a menu that leads back to itself
    // recurse without end.
    visited.insert(menu);
    if (IsTranslationKey(menu->title()))
        menu->setTitle(TranslateString(menu->title()));
    TranslateActionsRecursive(menu->actions(), visited);
}

void KTranslator::TranslateActionsRecursive(const QList<QAction*>& actions, QSet<const QMenu*>& visited) const
{
    for (QAction* action : actions) {
        if (!action)
            continue;
        if (IsTranslationKey(action->text()))
            action->setText(TranslateString(action->text()));
        if (QMenu* submenu = QMenu::menuInAction(action))
            TranslateMenuRecursive(submenu, visited);
    }
}

// Translates each "\n"-separated part by itself, without asking for the key prefix. Empty parts
// are kept, so in "\nB" the tooltip remains the second part.
QString KTranslator::TranslateMenuString(const QString& menuString) const
{
    QStringList parts = menuString.split(u'\n');
    for (QString& part : parts) {
        if (!part.isEmpty())
            part = TranslateString(part);
    }
    return parts.join(u'\n');
}

QString KTranslator::TranslatePrompt(const QString& menuString) const
{
    // Without a line break the whole string is the prompt, and TranslateTooltip finds nothing.
    const QString prompt = menuString.section(u'\n', 0, 0);
    return prompt.isEmpty() ? prompt : TranslateString(prompt);
}

QString KTranslator::TranslateTooltip(const QString& menuString) const
{
    // The part is cut out before it is translated, so a line break inside the prompt's translation
    // cannot shift it.
    const QString tooltip = menuString.section(u'\n', 1, 1);
    return tooltip.isEmpty() ? tooltip : TranslateString(tooltip);
}

void KTranslator::TranslateWidgetTree(QWidget* root) const
{
    NV_ASSERT(root, return);
    // findChildren returns all descendants but not the root itself. Actions and menu titles are
    // not covered by this walk; they need TranslateMenu or TranslateActions.
    TranslateWidget(root);
    for (QWidget* child : root->findChildren<QWidget*>())
        TranslateWidget(child);
}

void KTranslator::TranslateWidget(QWidget* widget) const
{
    if (IsTranslationKey(widget->windowTitle()))
        widget->setWindowTitle(TranslateString(widget->windowTitle()));
    if (IsTranslationKey(widget->toolTip()))
        widget->setToolTip(TranslateString(widget->toolTip()));

    // At most one branch applies to a widget, and qobject_cast also matches derived classes, so a
    // push button or check box is handled as a QAbstractButton.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (IsTranslationKey(label->text()))
            label->setText(TranslateString(label->text()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (IsTranslationKey(button->text()))
            button->setText(TranslateString(button->text()));
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (IsTranslationKey(group->title()))
            group->setTitle(TranslateString(group->title()));
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        // A QTabWidget keeps its tab titles in its tab bar, a child found here like any other.
        for (int i = 0; i < tabs->count(); ++i) {
            if (IsTranslationKey(tabs->tabText(i)))
                tabs->setTabText(i, TranslateString(tabs->tabText(i)));
            if (IsTranslationKey(tabs->tabToolTip(i)))
                tabs->setTabToolTip(i, TranslateString(tabs->tabToolTip(i)));
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        for (int i = 0; i < combo->count(); ++i) {
            if (IsTranslationKey(combo->itemText(i)))
                combo->setItemText(i, TranslateString(combo->itemText(i)));
        }
        if (IsTranslationKey(combo->placeholderText()))
            combo->setPlaceholderText(TranslateString(combo->placeholderText()));
    } else if (auto* lineEdit = qobject_cast<QLineEdit*>(widget)) {
        // Only the placeholder is translated in the input fields; their content may be the user's
        // own text, even if it looks like a key.
        if (IsTranslationKey(lineEdit->placeholderText()))
            lineEdit->setPlaceholderText(TranslateString(lineEdit->placeholderText()));
    } else if (auto* textEdit = qobject_cast<QTextEdit*>(widget)) {
        if (IsTranslationKey(textEdit->placeholderText()))
            textEdit->setPlaceholderText(TranslateString(textEdit->placeholderText()));
    } else if (auto* plainEdit = qobject_cast<QPlainTextEdit*>(widget)) {
        if (IsTranslationKey(plainEdit->placeholderText()))
            plainEdit->setPlaceholderText(TranslateString(plainEdit->placeholderText()));
    }
}

// Fills "%s" only; a "%d" in the format is left standing, and the int overload does the reverse.
QString KTranslator::FillFormat(const QString& format, const QString& value)
{
    return FillFirst(format, u's', value);
}

QString KTranslator::FillFormat(const QString& format, int value)
{
    return FillFirst(format, u'd', QString::number(value));
}

QString Translated(const QString& key)
{
    return KTranslator::GetTranslator().TranslateString(key);
}

// The bytes are read as Latin-1, so a key with other characters has to come in as a QString to
// match the table.
QString Translated(const char* key)
{
    return Translated(QString::fromLatin1(key));
}
