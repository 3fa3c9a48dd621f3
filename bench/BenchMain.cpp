#include "bench/BenchMain.h"

#include "common/KLogger.h"
#include "editor/document/EditorSettings.h"

#include <QApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <cstdio>

int RunBenchmarks(int argc, char** argv, const std::function<bool()>& prepare)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    KLogger::SetSink([](const KLogger::Entry& entry) {
        std::fprintf(stderr, "bench: logged \"%s\" at %s:%d\n", qPrintable(entry.message), qPrintable(entry.sourceFile),
                     entry.line);
    });
    GetEditorSettings().m_npdLibrary = DefaultLibraryFolder(QCoreApplication::applicationDirPath());
    if (prepare && !prepare())
        return 2;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
