#pragma once

#include "platform/geometry/Geometry.h"

#include <QString>

#include <functional>

class ISupportedType;

// The dialogs that symbols and their labels ask for. The model fills a request, the dialog edits it in
// place and the model takes the values back when it ends with OK. The application installs the real
// dialogs; tests install answers.

// The symbol dialog: the texts, anchor offsets and visibility of a symbol's two labels.
struct SymbolDialogRequest {
    QString typeText;
    QString valueText;
    // Each label's anchor relative to the symbol's centre, 0.1 mm.
    Point typeOffset;
    Point valueOffset;
    bool typeVisible = true;
    bool valueVisible = true;
    // Shown only.
    QString name;
    // What the dialog's Save button writes; null hides the button. Not owned.
    ISupportedType* part = nullptr;
};

// The text dialog of a label or a free text.
struct TextDialogRequest {
    // Type and value labels: one line of text.
    bool label = false;
    QString text;
    Rect box;
};

using SymbolDialogRunner = std::function<bool(SymbolDialogRequest& request)>;
using TextDialogRunner = std::function<bool(TextDialogRequest& request)>;

// Install a runner and return the previous one; an empty runner means none is installed.
SymbolDialogRunner SetSymbolDialogRunner(SymbolDialogRunner runner);
TextDialogRunner SetTextDialogRunner(TextDialogRunner runner);

// Run the installed dialog and return true when it ended with OK. Without one nothing is shown (logged
// as an error) and the result is false.
bool RunSymbolDialog(SymbolDialogRequest& request);
bool RunTextDialog(TextDialogRequest& request);
