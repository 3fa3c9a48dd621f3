#pragma once

#include "platform/framework/CommandIds.h"

// Tovalis's command ids, shared by its menus, toolbar, accelerators and posted commands, and the ids of
// its bars, zoom box and status panes; the one list of them. It stands with the document so that every
// layer of Tovalis may include it. The framework's own ids are in cmd::. Tovalis's ids are its own: the
// same number may mean another command in Norvanta.
namespace tovcmd {

// File
constexpr int kFilePrintSetup = 57606;
constexpr int kFilePrint = 57607;
// Print without the print dialog; no menu item or key carries it.
constexpr int kFilePrintDirect = 57608;
constexpr int kFilePrintPreview = 57609;
// Edit
constexpr int kEditCopy = 57634;
constexpr int kEditCut = 57635;
constexpr int kEditPaste = 57637;
// Undo has a key but no handler anywhere: the key does nothing.
constexpr int kEditUndo = 57643;
constexpr int kMoveMoreFront = 32830;
constexpr int kMoveMoreBack = 32829;
constexpr int kRotate = 32779;
// Library
constexpr int kInsertGroup = 32803;
constexpr int kInsertSymbol = 32799;
constexpr int kInsertIc = 32777;
constexpr int kRemoveGroup = 32804;
constexpr int kRemoveSymbol = 32800;
// Drawing on the symbol
constexpr int kDrawLine = 32772;
constexpr int kDrawRect = 32773;
constexpr int kDrawRoundRect = 32797;
constexpr int kDrawEllipse = 32775;
constexpr int kDrawChord = 32832;
constexpr int kDrawPie = 32836;
constexpr int kDrawArc = 32776;
constexpr int kDrawOutlet = 32780;
constexpr int kDrawBezier = 32814;
constexpr int kInsertText = 32826;
constexpr int kDrawTriangle = 32835;
constexpr int kDrawTetragon = 32838;
constexpr int kRemoveGraphics = 32802;
constexpr int kRemoveActive = 32813;
// View
constexpr int kZoomIn = 32870;
constexpr int kZoomOut = 32871;
constexpr int kViewCenter = 32771;
constexpr int kViewOutletNumbers = 32778;
// Window and help
constexpr int kNextPane = 57680;
constexpr int kPrevPane = 57681;
constexpr int kHelpIndex = 57667;
constexpr int kHelpGallery = 32911;
constexpr int kAppAbout = 57664;

// Bars and their parts.
constexpr int kToolBar = 59392;
constexpr int kElemsBar = 123;
constexpr int kPropsBar = 124;
constexpr int kIcPropsBar = 125;
// The zoom box, in the toolbar's slot between Zoom In and Zoom Out.
constexpr int kZoomBox = 130;
constexpr int kZoomBoxWidth = 70;

// Status panes.
constexpr int kPaneMessage = 0;
constexpr int kPaneCapsLock = 59137;
constexpr int kPaneNumLock = 59138;
constexpr int kPaneScrollLock = 59139;

} // namespace tovcmd
