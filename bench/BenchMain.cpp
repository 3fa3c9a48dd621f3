/*
 * Prepares a headless application, then hands control to a callback while that application is
 * alive. RunBenchmarks builds on RunInBenchApplication: its callback runs the preparation first,
 * then the benchmark library. The callback's result becomes the exit code, 2 for a failed
 * preparation and 1 for an unknown argument.
 */
#include "bench/BenchMain.h"

#include "common/KLogger.h"
#include "editor/document/EditorSettings.h"
#include "platform/framework/MessageBox.h"

#include <QApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <cstdio>

int RunInBenchApplication(int& argc, char** argv, const std::function<int()>& run)
{
    // The QApplication constructor reads this variable, so it must be set before it; a value the
    // user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    KLogger::SetSink([](const KLogger::Entry& entry) {
        std::fprintf(stderr, "bench: logged \"%s\" at %s:%d\n", qPrintable(entry.message), qPrintable(entry.sourceFile),
                     entry.line);
    });
    // No window can be answered here: a message goes to stderr and its default button is taken.
    seam::messageBox.Install([](const MessageRequest& request) {
        std::fprintf(stderr, "bench: message \"%s\"\n", qPrintable(request.text));
        if (request.hasDefault)
            return request.defaultButton;
        switch (request.buttons) {
        case MessageButtons::Ok:
        case MessageButtons::OkCancel: return MessageResult::Ok;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel: return MessageResult::Yes;
        }
        return MessageResult::Ok;
    });
    // applicationDirPath needs the application object, so this comes after its construction.
    GetEditorSettings().m_npdLibrary = DefaultLibraryFolder(QCoreApplication::applicationDirPath());
    return run();
}

int RunBenchmarks(int argc, char** argv, const std::function<bool()>& prepare)
{
    return RunInBenchApplication(argc, argv, [&] {
        if (prepare && !prepare())
            return 2;
        // Qt has already taken its own options out of argc and argv, and Initialize takes out
        // those of the benchmark library; what remains is unknown.
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
