/*
 * Registers two callbacks that capture nothing, so they depend on no object's lifetime; seam names
 * are read as UTF-8.
 */
#include "common/ProgramHandlers.h"

#include "common/AdvancedAssert.h"
#include "common/AssertReport.h"
#include "common/KLogger.h"
#include "platform/framework/Seam.h"

void InstallProgramHandlers()
{
    SetAssertHandler(&ShowAssertReport);
    seam::SetUnansweredHandler([](const char* name) {
        NV_LOG(KLogger::kError, QStringLiteral("nothing answers the %1").arg(QString::fromUtf8(name)));
    });
}
