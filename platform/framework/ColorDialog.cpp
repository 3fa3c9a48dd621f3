/*
 * Supplies the built-in answer of the colour dialog seam, a modal Qt dialog that writes the
 * caller's colour only on acceptance, so a cancel leaves it unchanged.
 */
#include "platform/framework/ColorDialog.h"

#include "platform/framework/MessageBox.h"
#include "platform/framework/WindowSystem.h"

#include <QColorDialog>

namespace {

bool RunRealDialog(ColorRef& color)
{
    QColorDialog dialog(ToQColor(color), windowsystem::ActiveWindow());
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    color = FromQColor(dialog.selectedColor());
    return true;
}

} // namespace

namespace seam {
Seam<bool(ColorRef& color)> colorDialog("colour dialog", &RunRealDialog);
} // namespace seam
