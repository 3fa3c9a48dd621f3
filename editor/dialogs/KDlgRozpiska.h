#pragma once

#include "editor/document/ReportDialogSeam.h"
#include "editor/view/drawvw.h"

#include <QDialog>
#include <QPointer>

class QPlainTextEdit;
class QPushButton;

// The report dialog: shows the lines of a bill of materials or a netlist, exports them as a text file or
// inserts them into the drawing as one free text. Both work on the lines, not on what the user may have
// typed into the box.
class KDlgRozpiska : public QDialog {
public:
    explicit KDlgRozpiska(const ReportDialogRequest& request, QWidget* parent = nullptr);

    // The box's text: "ids_bill_no_symbols" for no lines, else each line after a line break and one more
    // break at the end.
    static QString ShownText(const QStringList& lines);
    // What Export writes: each line ended by CR LF (the text writer then ends the file with its own line end).
    static QString ExportText(const QStringList& lines);

    // The free text at the centre of the view, snapped, on the upper layer; recorded; the dialog closes.
    void OnInsert();
    // Asks for a file and writes the lines there; a file that could not be written is reported.
    void OnExport();

    QPlainTextEdit* Box() const { return m_box; }
    QPushButton* InsertButton() const { return m_insert; }
    QPushButton* ExportButton() const { return m_export; }
    // Where Insert puts the text: the view that was active when the dialog opened, else the document's
    // first sheet view; null when the document has none.
    CDrawView* InsertView() const { return m_view; }

private:
    CDrawDoc* m_document = nullptr;
    QStringList m_lines;
    QPointer<CDrawView> m_view;
    QPlainTextEdit* m_box = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_export = nullptr;
};

void RunReportDialog(const ReportDialogRequest& request);
