#pragma once

#include <QSpinBox>
#include <QWidget>

class CTovalisDoc;
class KIcDescription;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A pin count. Its arrows step within the spin range only; a typed count is taken as typed (the
// description brings it into 0..256 and logs what it changed).
class KIcCountBox : public QSpinBox {
public:
    static constexpr int kMaxTyped = 999;

    KIcCountBox(int spinMin, int spinMax, QWidget* parent);
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_spinMin;
    int m_spinMax;
};

// The IC properties dialog of the IC property bar: a control for every field of an IC description. Every
// change in a control, typed or clicked, is written into the edited description at once, marks the
// document that owns the description modified and repaints that document's views; showing a
// description's values (LoadFrom) marks nothing. The dialog owns neither; it edits nothing, and is
// disabled, until a description is loaded and after LoadFrom(nullptr, nullptr).
class KDlgIcProps : public QWidget {
public:
    static constexpr int kVerticalSpinMin = 1;
    static constexpr int kVerticalSpinMax = 50;
    static constexpr int kHorizontalSpinMin = 0;
    static constexpr int kHorizontalSpinMax = 50;

    explicit KDlgIcProps(QWidget* parent = nullptr);

    // Shows the values of the description, the IC of the document, and edits it from now on.
    void LoadFrom(KIcDescription* ic, CTovalisDoc* owner);
    KIcDescription* GetIc() const { return m_ic; }
    CTovalisDoc* GetOwner() const { return m_owner; }

    // The numbers 1..2V + 2H of the counts shown, comma-separated, into the inner or the outer
    // descriptions, after a Yes to "ids_number_outlets_warning" when the box holds text.
    void OnNumberInner();
    void OnNumberOuter();

    KIcCountBox* GetVerticalBox() const { return m_vertical; }
    KIcCountBox* GetHorizontalBox() const { return m_horizontal; }
    QCheckBox* GetLeftDividerBox() const { return m_leftDivider; }
    QCheckBox* GetRightDividerBox() const { return m_rightDivider; }
    QCheckBox* GetMarkBox() const { return m_mark; }
    QLineEdit* GetDividersBox() const { return m_dividers; }
    QLineEdit* GetInnerBox() const { return m_inner; }
    QLineEdit* GetOuterBox() const { return m_outer; }
    QLineEdit* GetInvertedBox() const { return m_inverted; }
    QPlainTextEdit* GetDescriptionBox() const { return m_description; }
    QPushButton* GetNumberInnerButton() const { return m_numberInner; }
    QPushButton* GetNumberOuterButton() const { return m_numberOuter; }

private:
    void OnChange();
    void NumberOutlets(QLineEdit& box);

    KIcCountBox* m_vertical = nullptr;
    KIcCountBox* m_horizontal = nullptr;
    QCheckBox* m_leftDivider = nullptr;
    QCheckBox* m_rightDivider = nullptr;
    QCheckBox* m_mark = nullptr;
    QLineEdit* m_dividers = nullptr;
    QPushButton* m_numberInner = nullptr;
    QLineEdit* m_inner = nullptr;
    QPushButton* m_numberOuter = nullptr;
    QLineEdit* m_outer = nullptr;
    QLineEdit* m_inverted = nullptr;
    QPlainTextEdit* m_description = nullptr;

    KIcDescription* m_ic = nullptr;
    CTovalisDoc* m_owner = nullptr;
    // Set while LoadFrom shows the values: the changes that raises are no edits.
    bool m_loading = false;
};
