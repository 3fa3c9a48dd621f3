#pragma once

#include "editor/document/Repository.h"
#include "editor/document/drawobj.h"

#include <QLatin1String>
#include <QString>

class KImageDescription;

// A picture on the sheet: a box showing a picture description of the document's repository, stretched
// into it. The description is the document's; the picture only points to it and keeps its name, which
// is what the record stores.
class KImage : public CDrawObj, public IRepositoryUser {
public:
    static constexpr QLatin1String kTag{"<image>"};
    static constexpr QLatin1String kEndTag{"</image>"};

    // For the reader: no description, keeping the aspect.
    KImage();
    // The box as given (a new picture's is the empty box at the insertion point), showing the description.
    KImage(const Rect& position, KImageDescription* description);

    // Reads the record after its tag line: the description's name (looked up in the document), keep
    // aspect and the box; the end line is compared without regard to letter case, another line is
    // logged (and, when it is a tag, marks the record damaged). A missing description leaves a picture
    // that paints nothing and keeps the name.
    static KImage* FromTokens(IStringDocRead& reader, CDrawDoc* pDoc);
    bool WriteToString(IStringDocWrite& writer) override;

    // With the aspect kept, corner handles follow the drag's longer direction and edge handles widen or
    // heighten the box equally on both sides; kept only with a description whose ratio is above 0.
    bool MoveHandleTo(int handle, Point point) override;
    void Draw(DeviceContext* dc) override;
    // The picture dialog on keep aspect; a changed flag is recorded.
    void OnEditProperties() override;

    QString GetUsedImageName() const override { return m_descriptionName; }

    void SetDescriptionName(const QString& name) { m_descriptionName = name; }
    const QString& GetDescriptionName() const { return m_descriptionName; }
    KImageDescription* GetDescription() const { return m_pDescription; }
    // 1000 * width / height of the picture in pixels; 1, with an error logged, without a description.
    int GetAspectRatio() const;
    bool GetKeepAspect() const { return m_keepAspect; }
    void SetKeepAspect(bool keep) { m_keepAspect = keep; }
    // A new picture's size: half its pixel size at 72 pixels an inch in document units, at most 500 on
    // the longer side, grown from the box's centre on every side. Nothing without a description.
    void InitSizeFromPicture();

private:
    bool KeepsAspect() const;

    KImageDescription* m_pDescription = nullptr;
    QString m_descriptionName;
    bool m_keepAspect = true;
};
