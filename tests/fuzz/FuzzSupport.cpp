/*
 * Prepares one process for many target runs: Init points the home and XDG folders into a temporary
 * directory, creates the application on Qt's offscreen platform and installs handlers that answer
 * message boxes and dialogs without a user. The static g_home owns that directory and also marks
 * that Init has run, so Init has to come before WorkDir, which dereferences it. Failed asserts and
 * failed writes end in Fail, which prints to stderr and aborts.
 */
#include "FuzzSupport.h"

#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "platform/framework/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzzsupport {
namespace {

QTemporaryDir* g_home = nullptr;

MessageResult FirstButton(const MessageRequest& request)
{
    // A default named by the request wins over the button set. Without one, YesNoCancel gives Yes
    // and OkCancel gives Ok.
    if (request.hasDefault)
        return request.defaultButton;
    switch (request.buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageResult::Yes;
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        break;
    }
    return MessageResult::Ok;
}

} // namespace

void Init(int* argc, char*** argv)
{
    if (g_home)
        return;
    // Has to be set before the QApplication is constructed, because Qt chooses its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_home = new QTemporaryDir;
    if (!g_home->isValid())
        Fail("no temporary folder");
    const QString home = g_home->path();
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.toUtf8());
    // Lives to the end of the process: the targets run inside it until the fuzzer exits.
    new QApplication(*argc, *argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home + "/config");
    SetAssertHandler([](const char* condition, const char* sourceFile, int line) {
        Fail("failed check", QString("%1 at %2:%3").arg(condition, sourceFile).arg(line));
        return 0;
    });
    seam::messageBox.Install(FirstButton);
    seam::modalDialog.Install([](QDialog&) { return int(QDialog::Rejected); });
    KLogger::SetSink([](const KLogger::Entry&) {});
}

QString WorkDir()
{
    return g_home->path();
}

void WriteFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    // Truncating keeps the tail of a longer earlier input out of this one, and a short write
    // counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        Fail("cannot write", path);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void Fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    if (!detail.isEmpty())
        std::fprintf(stderr, "%s\n", detail.toUtf8().constData());
    std::abort();
}

} // namespace fuzzsupport
