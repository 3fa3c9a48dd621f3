#include "editor/document/DocumentCommandSeam.h"

#include "common/KLogger.h"

#include <utility>

namespace {

ColorDialogRunner& ColorRunner()
{
    static ColorDialogRunner runner;
    return runner;
}

PrintSetupRunner& PrintRunner()
{
    static PrintSetupRunner runner;
    return runner;
}

SendMailRunner& MailRunner()
{
    static SendMailRunner runner;
    return runner;
}

// A copy runs: the dialog may install another runner while it is open.
template <typename Runner, typename... Args>
bool Run(const Runner& installed, Args&... args)
{
    const Runner runner = installed;
    if (!runner) {
        NV_LOG_ERROR();
        return false;
    }
    return runner(args...);
}

} // namespace

ColorDialogRunner SetColorDialogRunner(ColorDialogRunner runner)
{
    return std::exchange(ColorRunner(), std::move(runner));
}

PrintSetupRunner SetPrintSetupRunner(PrintSetupRunner runner)
{
    return std::exchange(PrintRunner(), std::move(runner));
}

SendMailRunner SetSendMailRunner(SendMailRunner runner)
{
    return std::exchange(MailRunner(), std::move(runner));
}

bool RunColorDialog(ColorRef& color)
{
    return Run(ColorRunner(), color);
}

bool RunPrintSetup()
{
    return Run(PrintRunner());
}

bool RunSendMail(const SendMailRequest& request)
{
    return Run(MailRunner(), request);
}
