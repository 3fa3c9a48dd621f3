/*
 * Sends each failed check to one replaceable, process-wide handler, or to the log when none is
 * installed or one is already running. The handler and the busy flag are function-local statics,
 * so they are ready even for a check that fails during another file's static initialisation.
 */
#include "AdvancedAssert.h"

#include "KLogger.h"

namespace {

AssertHandler& Handler()
{
    static AssertHandler handler;
    return handler;
}

// A failed check raised while the handler itself runs is only logged, never reported twice.
bool& InHandler()
{
    static bool busy = false;
    return busy;
}

} // namespace

void LogAssertFailure(const char* condition, const char* sourceFile, int line)
{
    KLogger::Log(KLogger::kError, QStringLiteral("assertion failed: %1").arg(QString::fromUtf8(condition)),
                 sourceFile, line, KLogger::GetProductVersion());
}

int AdvancedAssertFailedLine(const char* condition, const char* sourceFile, int line)
{
    if (!condition)
        condition = "";
    if (!Handler() || InHandler()) {
        LogAssertFailure(condition, sourceFile, line);
        return 0;
    }
    InHandler() = true;
    const int result = Handler()(condition, sourceFile, line);
    InHandler() = false;
    return result;
}

AssertHandler SetAssertHandler(AssertHandler handler)
{
    // Moved out before the slot is overwritten, so the caller can reinstall it later.
    AssertHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
