#pragma once

#include "editor/document/EditorSettings.h"
#include "platform/widgets/TreePropertySheet.h"

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The five program pages of the settings sheet. Each shows the values it is given and writes them back
// in Store(), which the sheet's OK calls; the spin boxes' ranges are the ranges the settings accept.

// The library folder.
class KPDPathPage : public PropertyPage {
public:
    explicit KPDPathPage(const QString& folder);
    const QString& GetFolder() const { return m_folder; }
    void OnChangeFolder();

private:
    QString m_folder;
    QLabel* m_shown = nullptr;
};

class KDlgControl : public PropertyPage {
public:
    explicit KDlgControl(const EditorSettings& settings);
    void Store(EditorSettings& settings) const;

    QCheckBox* m_useShapeWire = nullptr;
    QCheckBox* m_useUndo = nullptr;
    QSpinBox* m_zoomSteps = nullptr;
    QCheckBox* m_confirmDel = nullptr;
    QCheckBox* m_useAutoScroll = nullptr;
    QSpinBox* m_autoSaveInt = nullptr;
    QCheckBox* m_autoSaveBak = nullptr;
};

// How pasted and copied symbols are renumbered: option 1 none, 2 the next free number, 3 add a value.
class KDlgCopying : public PropertyPage {
public:
    explicit KDlgCopying(const EditorSettings& settings);
    void Store(EditorSettings& settings) const;
    int GetOption() const { return m_option; }

    void OnNoRenumbering();
    void OnNextNumber();
    void OnAddValue();

    QRadioButton* m_radios[3] = {};
    QSpinBox* m_addValue = nullptr;

private:
    void SetOption(int option);

    int m_option = 2;
};

// Language, the symbol editor's canvas size, updates and the recent documents.
class KDlgPdEditor : public PropertyPage {
public:
    KDlgPdEditor(const EditorSettings& settings, int viewSize, const QString& programFolder);
    void Store(EditorSettings& settings, int& viewSize) const;
    const QString& GetLanguage() const { return m_language; }

    void OnSelchangeLanguage();
    void OnCharMap();

    QComboBox* m_languages = nullptr;
    QSpinBox* m_viewSize = nullptr;
    QCheckBox* m_updateAuto = nullptr;
    QCheckBox* m_loadRecentDocs = nullptr;

private:
    QString m_language;
};

// The log: its level, size, and the show, delete, test and crash-test buttons.
class KDlgService : public PropertyPage {
public:
    KDlgService();
    void SetLogLevel(int level);
    int GetLogLevel() const { return m_level; }

    void OnDeleteLog();
    void OnShowLog();
    void OnTestLog();
    void OnCrashTest();
    // The size text and the buttons that need a log file.
    void UpdateLogControls();

    QRadioButton* m_levels[4] = {};
    QLineEdit* m_size = nullptr;
    QPushButton* m_show = nullptr;
    QPushButton* m_delete = nullptr;

private:
    int m_level = 10;
};

// The favourite characters: a scratch pad kept in the per-user folder ("charmap.txt").
class KDlgCharMap : public QDialog {
public:
    explicit KDlgCharMap(QWidget* parent = nullptr);
    static QString FilePath();
    // The first character-map program found on PATH; empty when there is none.
    static QString CharMapProgram();

    // Writes the text; a failed write is shown and the dialog stays open.
    void accept() override;
    void OnCharmap();

    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_system = nullptr;
};

// Raises the faults the crash report is made for, after a warning that unsaved work is lost.
class KDlgCrashTest : public QDialog {
public:
    explicit KDlgCrashTest(QWidget* parent = nullptr);
    void OnFault(int kind);
};
