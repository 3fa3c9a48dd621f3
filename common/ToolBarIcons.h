#pragma once

#include <QCursor>
#include <QIcon>
#include <QString>

// The toolbar icons of both programs, drawn at run time so that no picture files have to ship: the name is the command's
// text key without "ids_" ("menu_file_open"). An unknown name gives a plain framed square, so a button
// never goes missing.
QIcon ToolBarIcon(const QString& name);

// The product's icon, for both programs' windows and Norvanta's desktop entry, drawn as the toolbar icons
// are.
QIcon ProgramIcon();

// The cursor of the tools that connect (wires and junctions), the program's cursor 109, drawn as the
// toolbar icons are: a cross whose hot spot is the point that connects.
QCursor WireToolCursor();
