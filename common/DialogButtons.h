#pragma once

class QDialog;
class QDialogButtonBox;

// OK ("OK", as it stands) and Cancel (translated) for the dialog, wired to accept and reject; the caller
// puts the box into its layout.
QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog);
