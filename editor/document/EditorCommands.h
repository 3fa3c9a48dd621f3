#pragma once

#include "platform/framework/CommandIds.h"

// The editor's command ids, shared by its menus, toolbars, accelerators and posted commands, and the
// ids of its bars and status panes; the one list of them. It stands with the document so that every
// layer of the editor may include it. The framework's own ids are in cmd::.
namespace editorcmd {

// File
constexpr int kFilePrintSetup = 57606;
constexpr int kFilePrint = 57607;
constexpr int kFilePrintPreview = 57609;
constexpr int kFileSendMail = 57612;
constexpr int kFileExport = 32856;
constexpr int kFileBill = 32840;
constexpr int kFileNetlist = 32859;
constexpr int kFileAppSetup = 32815;
// Edit
constexpr int kEditDelete = 57632;
constexpr int kEditCopy = 57634;
constexpr int kEditCut = 57635;
constexpr int kEditPaste = 57637;
constexpr int kEditSelectAll = 57642;
constexpr int kEditUndo = 57643;
constexpr int kEditRedo = 57644;
constexpr int kEditCopyImage = 32872;
constexpr int kEditProperties = 32785;
constexpr int kCancel = 32783;
// View
constexpr int kZoomIn = 32870;
constexpr int kZoomOut = 32871;
constexpr int kViewGrid = 32786;
constexpr int kViewOutletNumbers = 32860;
constexpr int kViewBackgroundLayer = 32905;
constexpr int kViewBackColor = 32781;
constexpr int kViewRefreshItems = 32899;
constexpr int kViewToolbarMain = 2;
constexpr int kViewToolbarGraphics = 1104;
constexpr int kViewToolbarFont = 32953;
constexpr int kViewSidebar = 32954;
// Object
constexpr int kObjectColorFill = 32776;
constexpr int kObjectColorBorder = 32775;
constexpr int kObjectTurn0 = 32824;
constexpr int kObjectTurn45 = 32825;
constexpr int kObjectTurn90 = 32827;
constexpr int kObjectTurn135 = 32829;
constexpr int kObjectTurn180 = 32831;
constexpr int kObjectTurnMinus135 = 32834;
constexpr int kObjectTurnMinus90 = 32833;
constexpr int kObjectTurnMinus45 = 32832;
constexpr int kObjectFlipHorizontal = 32835;
constexpr int kObjectFlipVertical = 32836;
// Arrange
constexpr int kMoveFront = 32777;
constexpr int kMoveBack = 32778;
constexpr int kMoveMoreFront = 32779;
constexpr int kMoveMoreBack = 32780;
constexpr int kLayerBack = 32924;
constexpr int kAlignLeft = 32882;
constexpr int kAlignVerticalCenter = 32883;
constexpr int kAlignRight = 32884;
constexpr int kAlignTop = 32885;
constexpr int kAlignHorizontalCenter = 32886;
constexpr int kAlignBottom = 32887;
// Font toolbar
constexpr int kFontBold = 32912;
constexpr int kFontItalic = 32913;
constexpr int kFontUnderline = 32914;
constexpr int kFontColor = 32916;
// Insert
constexpr int kInsertLettering = 32816;
constexpr int kInsertText = 32848;
constexpr int kInsertGate = 32822;
constexpr int kInsertTrafo = 32821;
constexpr int kInsertWire = 32830;
constexpr int kInsertJunction = 32874;
constexpr int kInsertImage = 32904;
// Draw
constexpr int kDrawSelect = 32787;
constexpr int kDrawLine = 32771;
constexpr int kDrawRect = 32772;
constexpr int kDrawRoundRect = 32773;
constexpr int kDrawEllipse = 32774;
constexpr int kDrawPolygon = 32782;
constexpr int kDrawPolyline = 32817;
constexpr int kDrawBezier = 32838;
constexpr int kDrawChord = 32907;
constexpr int kDrawPie = 32908;
constexpr int kDrawArc = 32909;
// Accelerator ids that nothing handles: their keys do nothing.
constexpr int kUnhandledI = 32820;
constexpr int kUnhandledP = 32895;
// Window and help
constexpr int kNextPane = 57680;
constexpr int kPrevPane = 57681;
constexpr int kHelpIndex = 57667;
constexpr int kHelpGallery = 32911;
constexpr int kAppAbout = 57664;
// Sent to the application only by code: the updater, interactively.
constexpr int kRunUpdater = 57610;
// The main frame sends it to every open drawing once the autosave interval is over.
constexpr int kAutoSave = 1183;

// Bars and their parts.
constexpr int kMainToolBar = 2005;
constexpr int kGraphicsToolBar = 2007;
constexpr int kFontToolBar = 2008;
constexpr int kSideBar = 200;
constexpr int kZoomBox = 104;
constexpr int kZoomBoxWidth = 60;
constexpr int kFontFaceBox = 120;
constexpr int kFontFaceBoxWidth = 200;
constexpr int kFontSizeBox = 121;
constexpr int kFontSizeBoxWidth = 50;

// Status panes.
constexpr int kPaneMessage = 0;
constexpr int kPanePosition = 103;
constexpr int kPanePositionWidth = 140;
constexpr int kPaneCapsLock = 59137;
constexpr int kPaneNumLock = 59138;
constexpr int kPaneScrollLock = 59139;

} // namespace editorcmd
