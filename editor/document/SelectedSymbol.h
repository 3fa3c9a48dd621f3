#pragma once

#include <QString>

// The library-relative name ("Passive\Resistor.npd") of the symbol chosen in the side bar: the side bar
// sets it, the symbol tool inserts it. Empty while nothing is chosen.
const QString& GetSelectedSymbol();
void SetSelectedSymbol(const QString& relativeName);
