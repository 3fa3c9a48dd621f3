#include "TestSupport.h"

#include "common/KLogger.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {
void SetTestHome(const QString& home);
}

int main(int argc, char** argv)
{
    // Every test program runs on the offscreen platform with its own home, so no test reads or writes
    // the user's settings or per-user files.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());

    QApplication app(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + "/config");
    testsupport::SetTestHome(home.path());
    testsupport::InstallAssertRecorder();
    testsupport::InstallSeamGuard();
    testsupport::InstallMessageBoxAnswerer();
    // No timer runs by itself and no window is active until a test says so.
    testsupport::InstallWindowSystemAnswers();
    // Entries go nowhere unless a test captures them.
    KLogger::SetSink([](const KLogger::Entry&) {});

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
