#pragma once

#include "common/EFont.h"
#include "common/KFontCollection.h"
#include "common/KSummInfo.h"

#include <QString>

#include <array>

// What the drawing's pages of the settings sheet show and edit: the page setup, the five fonts, the
// contents and the summary. CDrawDoc::EditProperties fills it, lets the sheet run over it and writes back
// what changed.
struct DocumentProperties {
    // Contents: the raster step in millimetres as text ("2", "2.5").
    QString rasterText;
    bool showTypes = true;
    bool showValues = true;
    KSummInfo summary;
    // Page setup.
    bool landscape = true;
    int pagesAcross = 1;
    int pagesDown = 1;
    int printScale = 100;
    bool printFrame = true;
    bool printTitleBlock = true;
    int marginLeft = 0;
    int marginRight = 0;
    int marginTop = 0;
    int marginBottom = 0;
    // Fonts, by the collection's index.
    std::array<EFont, KFontCollection::kCount> fonts;
};

// The settings sheet with the drawing's pages added, filled from the values; true on OK, with the
// values as the pages left them.
class IDocumentPropertiesSheet {
public:
    virtual ~IDocumentPropertiesSheet() = default;
    virtual bool Run(DocumentProperties& values) = 0;
};
