/*
 * Builds the settings sheet's program pages and the two dialogs opened from them. A page copies
 * its starting values into controls, and edits stay there or in a member until Store() or a getter
 * hands them over, so a cancelled sheet leaves the settings alone. Some buttons act at once
 * instead: deleting or testing the log, saving the character pad and raising a fault do not wait
 * for the sheet's OK. KDlgService starts with no level button checked, so SetLogLevel() has to
 * follow its construction.
 */
#include "editor/app/OptionsPages.h"

#include "common/DialogButtons.h"
#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "editor/app/PageControls.h"
#include "common/TextFile.h"
#include "common/ValueText.h"
#include "platform/framework/CrashHandler.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/WindowSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

KPDPathPage::KPDPathPage(const QString& folder)
    : PropertyPage(QStringLiteral("ids_opt_system::ids_dlg_paths")), m_folder(folder)
{
    m_shown = new QLabel(QDir::toNativeSeparators(folder));
    m_shown->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* change = new QPushButton(Translated("ids_dlg_change"));
    connect(change, &QPushButton::clicked, this, [this] { OnChangeFolder(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Translated("ids_dlg_library_symbols")));
    layout->addWidget(m_shown);
    layout->addWidget(change, 0, Qt::AlignRight);
    layout->addStretch();
}

// Only m_folder changes here, and the setting is compared with GetFolder() after the sheet's OK. A
// cancelled choice gives an empty path and leaves m_folder alone, so it counts as no change.
void KPDPathPage::OnChangeFolder()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Folder;
    request.startPath = m_folder;
    request.parent = this;
    const QString chosen = RunFileDialog(request);
    if (chosen.isEmpty())
        return;
    m_folder = QDir::cleanPath(chosen);
    m_shown->setText(QDir::toNativeSeparators(m_folder));
}

KDlgControl::KDlgControl(const EditorSettings& settings) : PropertyPage(QStringLiteral("ids_opt_system::ids_dlg_control"))
{
    m_useShapeWire = PageCheckBox("ids_dlg_enable_active_wire", settings.m_useShapeWire);
    m_useUndo = PageCheckBox("ids_dlg_enable_UR", settings.m_useUndo);
    // PageSpinBox() clamps, so a stored 45 is shown as 30 and Store() then writes 30.
    m_zoomSteps = PageSpinBox(0, 30, settings.m_zoomSteps);
    m_confirmDel = PageCheckBox("ids_dlg_confirm_del", settings.m_confirmDel);
    m_useAutoScroll = PageCheckBox("ids_dlg_auto_scroll", settings.m_useAutoScroll);
    m_autoSaveInt = PageSpinBox(0, 10, settings.m_autoSaveInt);
    m_autoSaveBak = PageCheckBox("ids_dlg_int_auto_save_bak", settings.m_autoSaveBak);

    auto* zoom = new QHBoxLayout;
    zoom->addWidget(new QLabel(Translated("ids_dlg_zoom_steps")));
    zoom->addWidget(m_zoomSteps);
    zoom->addStretch();
    auto* autoSave = new QHBoxLayout;
    autoSave->addWidget(new QLabel(Translated("ids_dlg_int_auto_save")));
    autoSave->addWidget(m_autoSaveInt);
    autoSave->addWidget(new QLabel(Translated("ids_dlg_auto_save_minutes")));
    autoSave->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_useShapeWire);
    layout->addWidget(m_useUndo);
    layout->addLayout(zoom);
    layout->addWidget(m_confirmDel);
    layout->addWidget(m_useAutoScroll);
    layout->addLayout(autoSave);
    layout->addWidget(m_autoSaveBak);
    layout->addStretch();
}

void KDlgControl::Store(EditorSettings& settings) const
{
    settings.m_useShapeWire = m_useShapeWire->isChecked();
    settings.m_useUndo = m_useUndo->isChecked();
    settings.m_zoomSteps = m_zoomSteps->value();
    settings.m_confirmDel = m_confirmDel->isChecked();
    settings.m_useAutoScroll = m_useAutoScroll->isChecked();
    settings.m_autoSaveInt = m_autoSaveInt->value();
    settings.m_autoSaveBak = m_autoSaveBak->isChecked();
}

KDlgCopying::KDlgCopying(const EditorSettings& settings) : PropertyPage(QStringLiteral("ids_opt_system::ids_dlg_copying"))
{
    // Button i stands for option i + 1, so the order of these keys is tied to the option numbers.
    const char* keys[3] = {"ids_dlg_renumber_symbols_no", "ids_dlg_renumber_symbols_next", "ids_dlg_renumber_symbols_add"};
    auto* radios = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = new QRadioButton(Translated(keys[i]));
        radios->addWidget(m_radios[i]);
    }
    m_addValue = PageSpinBox(1, 20000, std::clamp(settings.m_copyingRenumberingAddValue, 1, 20000));
    radios->addWidget(m_addValue);
    // clicked comes from a click and not from setChecked(), so SetOption() can set the buttons
    // without being called again through these handlers.
    connect(m_radios[0], &QRadioButton::clicked, this, [this] { OnNoRenumbering(); });
    connect(m_radios[1], &QRadioButton::clicked, this, [this] { OnNextNumber(); });
    connect(m_radios[2], &QRadioButton::clicked, this, [this] { OnAddValue(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageGroup("ids_dlg_renumber_symbols_on_copying", radios));
    layout->addStretch();
    // Last, because SetOption() uses the buttons and the spin box made above.
    SetOption(settings.m_copyingRenumberingOption);
}

// Keeps m_option, the buttons and the spin box in step: option 2 checks m_radios[1] and disables
// the spin box. An option outside 1 to 3 in the settings checks no button, yet m_option keeps it
// and Store() writes it back unless a button is clicked.
void KDlgCopying::SetOption(int option)
{
    m_option = option;
    for (int i = 0; i < 3; ++i)
        m_radios[i]->setChecked(option == i + 1);
    m_addValue->setEnabled(option == 3);
}

void KDlgCopying::OnNoRenumbering()
{
    SetOption(1);
}

void KDlgCopying::OnNextNumber()
{
    SetOption(2);
}

void KDlgCopying::OnAddValue()
{
    SetOption(3);
}

void KDlgCopying::Store(EditorSettings& settings) const
{
    settings.m_copyingRenumberingOption = m_option;
    // Stored under every option, so the number is kept even while its spin box is disabled.
    settings.m_copyingRenumberingAddValue = m_addValue->value();
}

KDlgPdEditor::KDlgPdEditor(const EditorSettings& settings, int viewSize, const QString& programFolder)
    : PropertyPage(QStringLiteral("ids_opt_system::ids_dlg_others")), m_language(settings.m_lang)
{
    m_languages = new QComboBox;
    QStringList names;
    for (const QFileInfo& file : QDir(QDir(programFolder).filePath(QStringLiteral("lang")))
                                     .entryInfoList({QStringLiteral("*.ini")}, QDir::Files))
        names.append(file.fileName().chopped(4));
    names.sort();
    m_languages->addItems(names);
    // The names and the box's entries share one order, so the index fits both. A stored language
    // without a file gives -1: the box shows no choice, and m_language keeps the stored name,
    // which Store() writes back.
    m_languages->setCurrentIndex(int(names.indexOf(settings.m_lang)));
    // Connected only now, because addItems() selects the first entry of an empty box, and that
    // would overwrite m_language.
    connect(m_languages, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeLanguage(); });
    m_viewSize = PageSpinBox(3, 20, std::clamp(viewSize, 3, 20));
    m_updateAuto = PageCheckBox("ids_dlg_update_auto", settings.m_updateAuto);
    m_loadRecentDocs = PageCheckBox("ids_dlg_load_recent_docs", settings.m_loadRecentDocs);
    auto* charMap = new QPushButton(Translated("ids_dlg_charmap"));
    connect(charMap, &QPushButton::clicked, this, [this] { OnCharMap(); });

    auto* workspace = new QHBoxLayout;
    workspace->addWidget(new QLabel(Translated("ids_sybmols_editor_workspace")));
    workspace->addWidget(m_viewSize);
    workspace->addWidget(new QLabel(Translated("ids_dlg_cm_radius")));
    workspace->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Translated("ids_dlg_select_lang")));
    layout->addWidget(m_languages);
    layout->addLayout(workspace);
    layout->addWidget(m_updateAuto);
    layout->addWidget(m_loadRecentDocs);
    layout->addWidget(charMap, 0, Qt::AlignLeft);
    layout->addStretch();
}

void KDlgPdEditor::OnSelchangeLanguage()
{
    // Index -1 has no text to take, so the earlier language stays.
    if (m_languages->currentIndex() >= 0)
        m_language = m_languages->currentText();
}

void KDlgPdEditor::OnCharMap()
{
    KDlgCharMap dialog(this);
    RunModalDialog(dialog);
}

// The view size is not part of EditorSettings, so it leaves through a parameter of its own, as it
// came in.
void KDlgPdEditor::Store(EditorSettings& settings, int& viewSize) const
{
    settings.m_lang = m_language;
    viewSize = m_viewSize->value();
    settings.m_updateAuto = m_updateAuto->isChecked();
    settings.m_loadRecentDocs = m_loadRecentDocs->isChecked();
}

KDlgService::KDlgService() : PropertyPage(QStringLiteral("ids_opt_system::ids_dlg_service"))
{
    // A button's level is ten times its index: off 0, error 10, warning 20, info 30.
    const char* keys[4] = {"ids_logging_level_off", "ids_logging_level_error", "ids_logging_level_warn",
                           "ids_logging_level_info"};
    auto* levels = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_levels[i] = new QRadioButton(Translated(keys[i]));
        levels->addWidget(m_levels[i]);
        connect(m_levels[i], &QRadioButton::clicked, this, [this, i] { SetLogLevel(i * 10); });
    }
    m_size = new QLineEdit;
    m_size->setEnabled(false);
    m_show = new QPushButton(Translated("ids_logging_log_show"));
    m_delete = new QPushButton(Translated("ids_logging_log_delete"));
    auto* test = new QPushButton(Translated("ids_logging_log_test"));
    auto* crashTest = new QPushButton(Translated("ids_crashtest"));
    connect(m_show, &QPushButton::clicked, this, [this] { OnShowLog(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteLog(); });
    connect(test, &QPushButton::clicked, this, [this] { OnTestLog(); });
    connect(crashTest, &QPushButton::clicked, this, [this] { OnCrashTest(); });

    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel(Translated("ids_logging_log_size")));
    size->addWidget(m_size);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_show);
    buttons->addWidget(m_delete);
    buttons->addWidget(test);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageGroup("ids_logging_level", levels));
    layout->addLayout(size);
    layout->addLayout(buttons);
    layout->addWidget(crashTest, 0, Qt::AlignLeft);
    layout->addStretch();
    // Needs m_size, m_show and m_delete, so it comes after they are made.
    UpdateLogControls();
}

// Only records the level and marks its button; the logger takes the level after the sheet's OK. A
// level such as 15 matches no button, but GetLogLevel() still returns it.
void KDlgService::SetLogLevel(int level)
{
    m_level = level;
    for (int i = 0; i < 4; ++i)
        m_levels[i]->setChecked(level == i * 10);
}

void KDlgService::UpdateLogControls()
{
    const QFileInfo log(KLogger::GetPath());
    // An empty path or a missing file counts as no log: the size shown is that of 0 bytes and both
    // buttons are off.
    const bool exists = !KLogger::GetPath().isEmpty() && log.isFile();
    m_size->setText(FormatFileSize(exists ? log.size() : 0));
    m_show->setEnabled(exists);
    m_delete->setEnabled(exists);
}

void KDlgService::OnDeleteLog()
{
    if (!ConfirmWithCancelDefault(Translated("ids_confirm_del_log")))
        return;
    if (!KLogger::DeleteLog())
        NV_LOG(KLogger::kWarning, QStringLiteral("cannot delete ") + KLogger::GetPath());
    // Looks at the file again, so the buttons stay on if it could not be deleted.
    UpdateLogControls();
}

void KDlgService::OnShowLog()
{
    // The file may have gone since the button was enabled.
    if (QFileInfo(KLogger::GetPath()).isFile())
        seam::openUrl(QUrl::fromLocalFile(KLogger::GetPath()));
}

void KDlgService::OnTestLog()
{
    KLogger::Log(KLogger::kError, QStringLiteral("Test of log"), "KDlgService", __LINE__, KLogger::GetProductVersion());
    // The entry may have created the file or made it longer.
    UpdateLogControls();
}

void KDlgService::OnCrashTest()
{
    KDlgCrashTest dialog(this);
    RunModalDialog(dialog);
}

KDlgCharMap::KDlgCharMap(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Translated("ids_dlg_charmap"));
    m_text = new QPlainTextEdit;
    QString text;
    // A file that is missing or cannot be read leaves the pad empty.
    if (CTextFileRead file(FilePath()); file.IsOpen() && file.Read(text))
        m_text->setPlainText(text);
    m_system = new QPushButton(Translated("ids_dlg_charmapw"));
    m_system->setEnabled(!CharMapProgram().isEmpty());
    connect(m_system, &QPushButton::clicked, this, [this] { OnCharmap(); });
    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    buttons->addButton(m_system, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
}

QString KDlgCharMap::FilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Norvanta/charmap.txt"));
}

QString KDlgCharMap::CharMapProgram()
{
    // The order is the preference: gucharmap wins even when kcharselect is installed as well.
    for (const char* name : {"gucharmap", "gnome-characters", "kcharselect"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

void KDlgCharMap::accept()
{
    // Opening a file for writing does not make its folder, so the folder is created first.
    QDir().mkpath(QFileInfo(FilePath()).path());
    CTextFileWrite file(FilePath());
    if (file.IsOpen())
        file.Write(m_text->toPlainText());
    // The || keeps Close() from running on a file that did not open. A failed Close() counts as a
    // failed save.
    if (!file.IsOpen() || !file.Close()) {
        ShowMessageBox(KTranslator::FillFormat(Translated("ids_charmap_not_saved"), QDir::toNativeSeparators(FilePath())),
                       MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    QDialog::accept();
}

void KDlgCharMap::OnCharmap()
{
    // Searched again at each click, as the program may have been removed since the dialog opened.
    // It is started detached, so it goes on running when the editor ends.
    const QString program = CharMapProgram();
    if (!program.isEmpty() && !QProcess::startDetached(program, {}))
        NV_LOG(KLogger::kWarning, QStringLiteral("cannot start ") + program);
}

KDlgCrashTest::KDlgCrashTest(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Crashtest"));
    auto* layout = new QVBoxLayout(this);
    auto* description = new QLabel(Translated("ids_dlg_crash_desc"));
    description->setWordWrap(true);
    layout->addWidget(description);
    const char* texts[5] = {"Illegal &write", "Illegal &read", "Illegal read in &CRT", "Illegal &instruction read",
                            "Divide by &zero"};
    // The position in texts is the number RaiseFault() gets, from 0 for the illegal write to 4 for
    // the division, so a new text must keep the others in place.
    for (int kind = 0; kind < 5; ++kind) {
        auto* button = new QPushButton(QString::fromLatin1(texts[kind]));
        connect(button, &QPushButton::clicked, this, [this, kind] { OnFault(kind); });
        layout->addWidget(button);
    }
    auto* close = new QPushButton(Translated("ids_dlg_close"));
    connect(close, &QPushButton::clicked, this, &KDlgCrashTest::accept);
    layout->addWidget(close);
}

void KDlgCrashTest::OnFault(int kind)
{
    // Any answer but Ok ends here, before the fault is raised.
    if (ShowMessageBox(Translated("ids_crashtest_unsaved_lost"), MessageButtons::OkCancel, MessageIcon::Warning) !=
        MessageResult::Ok)
        return;
    RaiseFault(kind);
}
