#pragma once

#include "editor/document/ObjectPropertiesSeam.h"
#include "editor/document/ReportDialogSeam.h"
#include "editor/document/SymbolDialogSeam.h"

#include <functional>

class QWidget;

// The editor's dialogs as the answers of the document's seams, installed while it lives; the previous
// answers come back when it goes. The dialogs open over the window the function gives; the report
// dialog over the window its request names, or none; the text dialog over none.
class KEditorDialogs {
public:
    explicit KEditorDialogs(std::function<QWidget*()> parent);
    ~KEditorDialogs();
    KEditorDialogs(const KEditorDialogs&) = delete;
    KEditorDialogs& operator=(const KEditorDialogs&) = delete;

private:
    std::function<QWidget*()> m_parent;
    decltype(seam::objectProperties)::Answer m_previousObjectProperties;
    decltype(seam::imageDialog)::Answer m_previousImageDialog;
    decltype(seam::symbolDialog)::Answer m_previousSymbolDialog;
    decltype(seam::textDialog)::Answer m_previousTextDialog;
    decltype(seam::gateDialog)::Answer m_previousGateDialog;
    decltype(seam::transformerDialog)::Answer m_previousTransformerDialog;
    decltype(seam::reportDialog)::Answer m_previousReportDialog;
};
