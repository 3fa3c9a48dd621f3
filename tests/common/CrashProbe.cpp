// A program that fails on request, for the tests of the crash handler and of the assertion report's Quit:
//   crash_probe segv|fpe|throw <report path>   the crash test's illegal write, SIGFPE, an uncaught exception
//   crash_probe quit <report path> <file>   Quit in the report of a failed check, with unsaved data for <file>
//   crash_probe windowless                  a failed check in a program without windows
#include "common/AdvancedAssert.h"
#include "common/ProgramHandlers.h"
#include "platform/framework/CrashHandler.h"
#include "platform/framework/MessageBox.h"

#include <QApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "windowless") == 0) {
        QCoreApplication application(argc, argv);
        InstallProgramHandlers();
        const int result = AdvancedAssertFailedLine("windowless", __FILE__, __LINE__);
        std::printf("continued with %d\n", result);
        return 0;
    }
    if (argc < 3)
        return 2;
    QApplication application(argc, argv);
    InstallProgramHandlers();
    InstallCrashHandler(QString::fromLocal8Bit(argv[2]), QStringLiteral("crash_probe"), QStringLiteral("1.0"));
    const char* mode = argv[1];
    if (std::strcmp(mode, "segv") == 0) {
        RaiseFault(0);
    } else if (std::strcmp(mode, "fpe") == 0) {
        // Raised, not divided: the sanitizers of the test build stop a division by zero before the CPU does.
        std::raise(SIGFPE);
    } else if (std::strcmp(mode, "throw") == 0) {
        throw std::runtime_error("probe exception");
    } else if (std::strcmp(mode, "quit") == 0 && argc == 4) {
        seam::modalDialog.Install([](QDialog&) { return 3; });
        QFile unsaved(QString::fromLocal8Bit(argv[3]));
        if (!unsaved.open(QIODevice::WriteOnly | QIODevice::Append))
            return 2;
        unsaved.write("not saved");
        AdvancedAssertFailedLine("quit", __FILE__, __LINE__);
    }
    return 2;
}
