/*
 * Keeps one replaceable callback for the whole process and passes each status text to it.
 */
#include "editor/document/StatusTextSeam.h"

#include <utility>

namespace {

StatusTextRunner& Runner()
{
    static StatusTextRunner runner;
    return runner;
}

} // namespace

StatusTextRunner SetStatusTextRunner(StatusTextRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

void ShowStatusText(const QString& text)
{
    // Calling a copy lets the runner be replaced during its own call.
    if (const StatusTextRunner runner = Runner())
        runner(text);
}
