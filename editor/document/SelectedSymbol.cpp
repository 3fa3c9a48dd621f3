/*
 * Keeps the chosen name in a function-local static, created empty on first use.
 */
#include "editor/document/SelectedSymbol.h"

namespace {

QString& SelectedSymbol()
{
    static QString name;
    return name;
}

} // namespace

const QString& GetSelectedSymbol()
{
    return SelectedSymbol();
}

void SetSelectedSymbol(const QString& relativeName)
{
    SelectedSymbol() = relativeName;
}
