#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "editor/app/drawapp.h"
#include "platform/framework/Seam.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Until the assertion report exists a failed check is logged and, for whoever started the program
    // from a terminal, printed.
    SetAssertHandler([](const char* condition, const char* sourceFile, int line) {
        LogAssertFailure(condition, sourceFile, line);
        qWarning("assertion failed: %s (%s:%d)", condition, sourceFile, line);
    });

    // A seam the application leaves unanswered shows nothing; the log says which one was asked.
    seam::SetUnansweredHandler([](const char* name) {
        NV_LOG(KLogger::kError, QStringLiteral("nothing answers the %1").arg(QString::fromUtf8(name)));
    });

    CDrawApp app(application);
    switch (app.InitInstance(QCoreApplication::arguments().mid(1))) {
    case CDrawApp::StartResult::Running:
        break;
    case CDrawApp::StartResult::Forwarded:
    case CDrawApp::StartResult::Finished:
        return 0;
    case CDrawApp::StartResult::Failed:
        return 1;
    }
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
