/*
 * Starts Qt, then the editor, and returns 1 when start-up fails, otherwise the event loop's exit
 * code.
 */
#include "common/ProgramHandlers.h"
#include "symbol_editor/app/TovalisApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    InstallProgramHandlers();

    CTovalisApp app(application);
    if (!app.InitInstance(QCoreApplication::arguments().mid(1)))
        return 1;
    return QApplication::exec();
}
