#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class QAction;
class QMenu;
class QWidget;

// Turns translation keys ("ids_" + name) into the texts of the chosen language. The language is a
// file lang/<language>.ini beside the program (format: docs/file-formats.md). Until a language has
// been loaded, and after a failed Init, every key translates to itself. Used from the GUI thread.
class KTranslator {
public:
    static constexpr const char* kDefaultLanguage = "english";
    static constexpr const char* kKeyPrefix = "ids_";

    // The program's one translator.
    static KTranslator& GetTranslator();

    KTranslator() = default;
    KTranslator(const KTranslator&) = delete;
    KTranslator& operator=(const KTranslator&) = delete;

    // Loads lang/<language>.ini from the program folder. The accelerators stood for the window system's
    // shortcut table; Qt names the keys of a shortcut itself, so they are accepted and left alone.
    // False when the name is not a plain file name or the file cannot be read; the translator is then
    // left untranslated.
    bool Init(const QList<QAction*>* accelerators, const QString& language);
    // The same with the language folder given, for tests and for a folder other than the program's.
    bool Init(const QList<QAction*>* accelerators, const QString& language, const QString& languageDir);

    // The folder Init looks in: "lang" beside the program.
    static QString DefaultLanguageDir();
    // A language name is a file name without extension: not empty, no separators, not starting with ".".
    static bool IsValidLanguageName(const QString& language);
    // A text counts as a translation key when it starts with "ids_".
    static bool IsTranslationKey(const QString& text);

    bool IsLoaded() const { return m_loaded; }
    // The language that the last successful Init loaded; empty otherwise.
    QString GetLanguage() const { return m_language; }

    // The translation of the key; a key the language lacks comes back as it is (logged once per key).
    // Some translations are formats with one %s or %d: fill them with FillFormat, never with printf.
    QString TranslateString(const QString& key) const;
    // Translates the text when it is a key and gives any other text back unchanged.
    QString TranslateIfKey(const QString& text) const;

    // Translates, in place, the texts of the actions that are keys, submenus and their titles included.
    void TranslateMenu(QMenu* menu) const;
    void TranslateActions(const QList<QAction*>& actions) const;

    // A command's string holds its prompt key and its tooltip key separated by "\n": translates each part
    // and joins them with "\n" again.
    QString TranslateMenuString(const QString& menuString) const;
    // The translated prompt (status bar text) or tooltip part alone; empty when the part is missing.
    QString TranslatePrompt(const QString& menuString) const;
    QString TranslateTooltip(const QString& menuString) const;

    // Translates a dialog or page: the window titles, label, button, group-box, tab and combo-box texts,
    // tool tips and placeholder texts of the widget and all its descendants that are keys.
    void TranslateWidgetTree(QWidget* root) const;

    // Replaces the first %s (or %d) of a translated format with the value; "%%" stands for "%", as it
    // did when such formats went through printf. The value is inserted as it stands, never expanded.
    static QString FillFormat(const QString& format, const QString& value);
    static QString FillFormat(const QString& format, int value);

private:
    void TranslateMenuRecursive(QMenu* menu, QSet<const QMenu*>& visited) const;
    void TranslateActionsRecursive(const QList<QAction*>& actions, QSet<const QMenu*>& visited) const;
    void TranslateWidget(QWidget* widget) const;
    void Reset();

    QHash<QString, QString> m_strings;
    QString m_language;
    bool m_loaded = false;
    // Keys already reported as missing, so each is logged once.
    mutable QSet<QString> m_reportedMissing;
};

// The program's translation of a key, as GetTranslator().TranslateString gives it.
QString Translated(const QString& key);
QString Translated(const char* key);
