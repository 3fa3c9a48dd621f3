#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The library's name dialogs. OK takes the name trimmed of blanks at both ends and ends the dialog only
// when IsValidFileName accepts it; otherwise "ids_invalid_npd_name" names the trimmed text and the dialog
// stays open with the text as typed. They run through RunModalDialog, so tests answer them.
class KLibraryNameDialog : public QDialog {
public:
    // After OK: the trimmed name.
    QString GetName() const { return m_name; }
    void SetName(const QString& name);
    QLineEdit* GetNameEdit() const { return m_nameEdit; }

    void accept() override;

protected:
    KLibraryNameDialog(const char* objectName, const char* captionKey, QWidget* parent);
    // Whether OK may end the dialog besides the name's check.
    virtual bool CanAccept() const { return true; }
    virtual void TakeFields() {}

    QLineEdit* m_nameEdit = nullptr;

private:
    QString m_name;
};

// The name of a new IC description (at most 30 characters).
class KDlgNewIc : public KLibraryNameDialog {
public:
    static constexpr int kMaxName = 30;
    explicit KDlgNewIc(QWidget* parent = nullptr);
};

// The name of a new group.
class KDlgGroup : public KLibraryNameDialog {
public:
    explicit KDlgGroup(QWidget* parent = nullptr);
};

// The group, name, type, value, number and memo of a part. The group is one of the caller's group paths;
// OK stays disabled until one is chosen.
class KDlgSymbol : public KLibraryNameDialog {
public:
    static constexpr int kMaxName = 150;
    static constexpr int kMaxType = 10;
    static constexpr int kMaxValue = 15;
    static constexpr int kMaxNumber = 50;

    // The group equal to `group` (exactly) is selected; none when the list lacks it.
    KDlgSymbol(const QStringList& groups, const QString& group, QWidget* parent = nullptr);

    QString GetGroup() const { return m_group; }
    QString GetType() const { return m_type; }
    QString GetValue() const { return m_value; }
    QString GetNumber() const { return m_number; }
    QString GetMemo() const { return m_memo; }
    void SetType(const QString& type);
    void SetValue(const QString& value);
    void SetNumber(const QString& number);
    void SetMemo(const QString& memo);

    QComboBox* GetGroupBox() const { return m_groupBox; }
    QPushButton* GetOkButton() const { return m_ok; }

protected:
    bool CanAccept() const override;
    void TakeFields() override;

private:
    QComboBox* m_groupBox = nullptr;
    QLineEdit* m_typeEdit = nullptr;
    QLineEdit* m_valueEdit = nullptr;
    QLineEdit* m_numberEdit = nullptr;
    QPlainTextEdit* m_memoEdit = nullptr;
    QPushButton* m_ok = nullptr;
    QString m_group;
    QString m_type;
    QString m_value;
    QString m_number;
    QString m_memo;
};
