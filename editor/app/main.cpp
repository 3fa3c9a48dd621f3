/*
 * Runs the editor process: installs the handlers, starts CDrawApp and turns its start result into
 * an exit code or the event loop.
 */
#include "common/KLogger.h"
#include "common/ProgramHandlers.h"
#include "editor/app/drawapp.h"
#include "platform/framework/CrashHandler.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    InstallProgramHandlers();
    InstallCrashHandler(CDrawApp::CrashReportPath(), QCoreApplication::applicationFilePath(), KLogger::GetProductVersion());

    // Declared after the QApplication, so it is destroyed first on each return, while Qt still
    // stands.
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
