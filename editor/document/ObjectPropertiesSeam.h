#pragma once

#include "platform/framework/Seam.h"
#include "platform/geometry/Color.h"

#include <QString>

#include <cstdint>

// The object property sheet as the document model asks for it: the model fills a request with the
// pages to show and their values, the sheet edits the values in place, and the model takes them back
// when the sheet ends with OK. The application installs the real sheet; tests install an answer.

// Which entries the border page's list of line types offers.
enum class BorderListMode : int32_t {
    PenStyles = 0,  // pen styles 0..4
    Lines = 1,      // pen styles and the arrow kinds 5..11
    Polylines = 2,
};

struct BorderPageValues {
    int32_t width = 0;  // tenths of a millimetre; 0 is no line
    ColorRef color = 0;
    int32_t lineStyle = 0;  // pen style, or arrow kind for lines
    BorderListMode listMode = BorderListMode::PenStyles;

    bool operator==(const BorderPageValues&) const = default;
};

struct FillPageValues {
    ColorRef fillColor = 0;
    bool transparent = false;
    int32_t hatchType = 0;
    bool hatching = false;
    int32_t hatchSpacing = 0;
    int32_t hatchLineWidth = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;

    bool operator==(const FillPageValues&) const = default;
};

struct ObjectPropertiesRequest {
    QString caption;
    // The border page is always shown.
    bool showFillPage = false;
    bool showTextPage = false;
    BorderPageValues border;
    FillPageValues fill;
    QString text;
};

// The picture dialog: its one property.
struct ImageDialogRequest {
    bool keepAspect = true;
};

namespace seam {
// Shows the sheet over the request and returns true when it ended with OK; the pages' values are then
// in the request.
extern Seam<bool(ObjectPropertiesRequest& request)> objectProperties;
// True when the picture dialog ended with OK.
extern Seam<bool(ImageDialogRequest& request)> imageDialog;
} // namespace seam
