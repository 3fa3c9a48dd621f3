#pragma once

#include "editor/document/ObjectPropertiesSeam.h"

#include <QDialog>

class QCheckBox;

// The picture dialog: whether the picture keeps its aspect when it is resized.
class KDlgImage : public QDialog {
public:
    explicit KDlgImage(const ImageDialogRequest& request, QWidget* parent = nullptr);

    void Store(ImageDialogRequest& request) const;
    QCheckBox* KeepAspect() const { return m_keepAspect; }

private:
    QCheckBox* m_keepAspect = nullptr;
};

bool RunImageDialog(ImageDialogRequest& request, QWidget* parent);
