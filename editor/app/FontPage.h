#pragma once

#include "common/EFont.h"
#include "editor/document/DocumentProperties.h"
#include "platform/widgets/KCanvas.h"
#include "platform/widgets/TreePropertySheet.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QPushButton;

// One font of the fonts page: face, size and the bold, italic and underline toggles. Every change is told
// to the page.
class KDlgFont : public QWidget {
public:
    explicit KDlgFont(std::function<void()> changed, QWidget* parent = nullptr);

    // A face that is not installed (a drawing made elsewhere) is listed, marked so, and selected: the
    // font stays usable and its face is kept.
    void SetFont(const EFont& font);
    // False, leaving the font as it was, when no face is selected or the size is not a valid one.
    bool GetFont(EFont& font) const;

    QComboBox* m_face = nullptr;
    QComboBox* m_size = nullptr;
    QPushButton* m_bold = nullptr;
    QPushButton* m_italic = nullptr;
    QPushButton* m_underline = nullptr;

private:
    std::function<void()> m_changed;
    bool m_showing = false;
};

// The drawing's five fonts with a preview of them all.
class CFontPage : public PropertyPage, public KCanvasPainter {
public:
    explicit CFontPage(const DocumentProperties& values);
    void Store(DocumentProperties& values) const;

    // Takes every editor's font; the preview is repainted when all five are usable.
    void OnFontChanged();
    // The page cannot be left while an editor holds no usable font.
    bool OnKillActive() override { return m_valid; }
    void Paint(DeviceContext* dc, const Rect& rect) override;

    bool IsValid() const { return m_valid; }
    const EFont& GetFont(int index) const { return m_fonts[size_t(index)]; }

    KCanvas* m_preview = nullptr;
    std::array<KDlgFont*, KFontCollection::kCount> m_editors{};

private:
    std::array<EFont, KFontCollection::kCount> m_fonts;
    QString m_letteringSample;
    QString m_titleBlockSample;
    bool m_valid = true;
    // Which editors were unusable at the last change, so each is logged once when it becomes so.
    std::array<bool, KFontCollection::kCount> m_invalid{};
};
