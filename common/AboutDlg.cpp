/*
 * Builds the whole box in its constructor: the title and the description go in as text keys, and
 * one pass over the finished widgets translates them.
 */
#include "common/AboutDlg.h"

#include "common/KLogger.h"
#include "common/KTranslator.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(const QString& textKey, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("ids_about_title"));
    auto* layout = new QVBoxLayout(this);
    // The version is escaped because the label parses rich text, where a "<" would start a tag.
    auto* name = new QLabel(QStringLiteral("<b>Norvanta %1</b>").arg(KLogger::GetProductVersion().toHtmlEscaped()), this);
    name->setTextFormat(Qt::RichText);
    layout->addWidget(name);
    auto* text = new QLabel(textKey, this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Comes last, so that every child already exists.
    KTranslator::GetTranslator().TranslateWidgetTree(this);
}
