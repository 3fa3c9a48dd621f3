/*
 * Runs the page setup for a landscape and a portrait drawing with a seam answering in place of the
 * dialog. The answer looks at the printer while the dialog would be open, and a message handler
 * collects what Qt warns about meanwhile.
 */
#include "platform/framework/PrinterSettings.h"
#include "platform/framework/MessageBox.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include <functional>

namespace {

// Global because a Qt message handler is a plain function and cannot capture a local list.
QStringList g_warnings;

void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
}

// The page setup dialog on a PDF printer (the printer when the system has none) warned on stderr, and
// it showed portrait for a landscape drawing, since the orientation only reached system printers.
TEST(PrinterSettingsTest, SetupShowsTheDrawingsOrientationWithoutAWarning)
{
    for (const bool landscape : {true, false}) {
        SCOPED_TRACE(landscape);
        PrinterSettings settings;
        // Matches neither orientation, so the comparison below fails if the answer never runs.
        QPageLayout::Orientation shown = QPageLayout::Orientation(-1);
        bool fitsThePrinter = false;
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(RecordWarning);
        {
            // Which dialog is right depends on the printer: page setup for a native one, the print
            // dialog for other output formats such as PDF.
            const testsupport::ScopedSeamAnswer answer(seam::modalDialog, [&](QDialog& dialog) {
                const bool native = settings.GetPrinter()->outputFormat() == QPrinter::NativeFormat;
                fitsThePrinter = native ? qobject_cast<QPageSetupDialog*>(&dialog) != nullptr
                                        : qobject_cast<QPrintDialog*>(&dialog) != nullptr;
                shown = settings.GetPrinter()->pageLayout().orientation();
                return int(QDialog::Accepted);
            });
            EXPECT_TRUE(settings.RunSetupDialog(nullptr, landscape));
        }
        // Restored before the checks; nothing above returns early, so the handler does not stay
        // installed.
        qInstallMessageHandler(previous);
        EXPECT_TRUE(fitsThePrinter);
        EXPECT_EQ(shown, landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        EXPECT_EQ(settings.GetLandscape(), landscape);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
    }
}

} // namespace
