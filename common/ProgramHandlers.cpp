#include "common/ProgramHandlers.h"

#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "platform/framework/Seam.h"

void InstallProgramHandlers()
{
    SetAssertHandler([](const char* condition, const char* sourceFile, int line) {
        LogAssertFailure(condition, sourceFile, line);
        qWarning("assertion failed: %s (%s:%d)", condition, sourceFile, line);
    });
    seam::SetUnansweredHandler([](const char* name) {
        NV_LOG(KLogger::kError, QStringLiteral("nothing answers the %1").arg(QString::fromUtf8(name)));
    });
}
