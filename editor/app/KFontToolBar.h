#pragma once

#include "editor/view/IMainFrameLink.h"

#include <functional>

class KFontNamesCombo;
class KFontSizesCombo;
class QWidget;

// The font toolbar's state and its two boxes, which sit in the toolbar's widget slots: the face box (a
// list of the installed faces and the empty entry) and the size box (editable, its list refilled for
// the face at every drop-down). It only shows and holds; the active sheet view does the work, told of
// the user's choices through the handlers the main frame sets.
class KFontToolBar : public IFontToolBar {
public:
    KFontToolBar() = default;
    KFontToolBar(const KFontToolBar&) = delete;
    KFontToolBar& operator=(const KFontToolBar&) = delete;

    // The boxes made in the slots and the face box filled; false when a slot is missing.
    bool Create(QWidget* faceSlot, QWidget* sizeSlot);

    // A face picked from the list; a size picked from the list (typed false) or typed (typed true).
    void SetOnFaceChosen(std::function<void()> handler) { m_onFaceChosen = std::move(handler); }
    void SetOnSizeChosen(std::function<void(bool typed)> handler) { m_onSizeChosen = std::move(handler); }

    void ShowFont(int size, int bold, int italic, int underline, const QString& face, bool present) override;
    QString GetFaceName() const override;
    // From the edit field, its text; otherwise, or when it is empty, the selected entry's text; 0 when
    // that is no valid size.
    int GetFontSize(bool fromEditField) const override;
    int GetBoldState() const override { return m_bold; }
    int GetItalicState() const override { return m_italic; }
    int GetUnderlineState() const override { return m_underline; }
    bool HasFont() const override { return m_present; }

    KFontNamesCombo* GetFaceBox() const { return m_faceBox; }
    KFontSizesCombo* GetSizeBox() const { return m_sizeBox; }

private:
    int m_bold = 2;
    int m_italic = 2;
    int m_underline = 2;
    bool m_present = false;
    KFontSizesCombo* m_sizeBox = nullptr;
    KFontNamesCombo* m_faceBox = nullptr;
    std::function<void()> m_onFaceChosen;
    std::function<void(bool typed)> m_onSizeChosen;
};
