/*
 * Stands in for the user, the clock and the window system in the test programs, and turns whatever
 * a test did not expect into a test failure. The Install functions hook handlers in once; these
 * look up the globals below on every call, so a scoped object takes effect as soon as a test
 * creates it. Scoped objects save what they replace and put it back, and must therefore end in the
 * reverse order of their creation. The remaining helpers deal with settings, files and a PNG with
 * a forged size.
 */
#include "TestSupport.h"

#include "common/AdvancedAssert.h"
#include "platform/framework/SettingsStore.h"
#include "platform/framework/WindowSystem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QWidget>
#include <QWindow>
#include <QtEndian>

#include <algorithm>

#include <gtest/gtest.h>

namespace testsupport {

namespace {
// Each plain pointer names the innermost live scope, or is null; none of them owns its object.
ScopedAssertRecorder* g_recorder = nullptr;
ScopedMessageBoxAnswers* g_answers = nullptr;
// Becomes null by itself when the widget is deleted, so the seam never hands out a dead window.
QPointer<QWidget> g_activeWindow;
ScopedPointerPosition* g_pointer = nullptr;
QString g_home;
} // namespace

int RecordAssertion(const char* condition, const char* sourceFile, int line)
{
    if (!g_recorder) {
        // The failure is reported at the place of the check, not here, and the code under test
        // runs on.
        ADD_FAILURE_AT(sourceFile, line) << "unexpected failed check: " << condition;
        return 0;
    }
    g_recorder->m_assertions.push_back({condition, sourceFile, line});
    return 0;
}

ScopedAssertRecorder::ScopedAssertRecorder() : m_previous(g_recorder)
{
    g_recorder = this;
}

ScopedAssertRecorder::~ScopedAssertRecorder()
{
    g_recorder = m_previous;
}

// The nth box gets the nth answer. With two answers given, a third box fails the test and is
// cancelled, though it is still recorded if a scope is active.
MessageResult AnswerMessageBox(const MessageRequest& request)
{
    if (!g_answers || g_answers->m_shown.size() >= g_answers->m_answers.size()) {
        ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
        if (g_answers)
            g_answers->m_shown.push_back(request);
        return MessageResult::Cancel;
    }
    g_answers->m_shown.push_back(request);
    // The index is taken before the callback runs, because a box opened from inside it lengthens
    // m_shown and uses up the next answer.
    const size_t index = g_answers->m_shown.size() - 1;
    if (g_answers->m_whileShown)
        g_answers->m_whileShown(request);
    return g_answers->m_answers[index];
}

ScopedMessageBoxAnswers::ScopedMessageBoxAnswers(std::vector<MessageResult> answers)
    : m_answers(std::move(answers)), m_previous(g_answers)
{
    g_answers = this;
}

ScopedMessageBoxAnswers::~ScopedMessageBoxAnswers()
{
    g_answers = m_previous;
}

void InstallMessageBoxAnswerer()
{
    seam::messageBox.Install(&AnswerMessageBox);
}

// With the built-in answers off, a seam that no test answers is reported by name instead of
// reaching the real system.
void InstallSeamGuard()
{
    seam::SetBuiltInAnswersEnabled(false);
    seam::SetUnansweredHandler([](const char* name) { ADD_FAILURE() << "nothing answers the " << name; });
}

// The handle is the timer's life: once it is deleted, directly or with its owner, Advance drops
// the entry. A negative interval counts as 0, which is due at the very next Advance, even
// Advance(0).
QObject* TestClock::Start(QObject& owner, int intervalMs, bool singleShot, std::function<void()> tick)
{
    auto* handle = new QObject(&owner);
    const int interval = std::max(intervalMs, 0);
    m_timers.push_back({handle, m_now + interval, interval, singleShot, std::move(tick)});
    return handle;
}

// Runs due ticks in order of time, with the clock set to each one's due time. A repeating timer of
// 100 ms started at 0 ticks at 100 and 200 during Advance(250), and the clock ends at 250.
void TestClock::Advance(int ms)
{
    const qint64 end = m_now + std::max(ms, 0);
    for (;;) {
        // Repeated every round, since the last tick may have deleted handles.
        m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return !t.handle; }),
                       m_timers.end());
        // The earliest due timer; of timers due at once, the one started first.
        const auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                           [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (next == m_timers.end() || next->due > end)
            break;
        m_now = std::max(m_now, next->due);
        // The tick may start and stop timers, this one included.
        const std::function<void()> tick = next->tick;
        // The entry is settled before the tick, which may add timers and so invalidate "next". A
        // repeating interval of 0 moves on by 1 ms, or this loop would never end.
        if (next->singleShot)
            m_timers.erase(next);
        else
            next->due += std::max(next->intervalMs, 1);
        tick();
    }
    // A tick that advanced the clock itself may have taken it beyond the end.
    m_now = std::max(m_now, end);
}

// One clock serves the whole program, so its time carries over from test to test.
TestClock& Clock()
{
    static TestClock clock;
    return clock;
}

ScopedActiveWindow::ScopedActiveWindow(QWidget* window) : m_previous(g_activeWindow)
{
    g_activeWindow = window;
    // Qt keeps its own active window beside the one the seam answers with, so both are set.
    QApplication::setActiveWindow(window);
}

ScopedActiveWindow::~ScopedActiveWindow()
{
    g_activeWindow = m_previous;
    QApplication::setActiveWindow(m_previous);
}

ScopedPointerPosition::ScopedPointerPosition(QPoint position) : m_position(position), m_previous(g_pointer)
{
    g_pointer = this;
}

ScopedPointerPosition::~ScopedPointerPosition()
{
    g_pointer = m_previous;
}

bool ShowExposed(QWidget& widget)
{
    widget.show();
    QCoreApplication::processEvents();
    // A widget without a native window of its own has no handle and gives false.
    return widget.windowHandle() && widget.windowHandle()->isExposed();
}

void InstallWindowSystemAnswers()
{
    seam::timer.Install([](QObject& owner, int intervalMs, bool singleShot, std::function<void()> tick) {
        return Clock().Start(owner, intervalMs, singleShot, std::move(tick));
    });
    seam::activeWindow.Install([]() -> QWidget* { return g_activeWindow.data(); });
    seam::clock.Install([] { return Clock().Now(); });
    seam::pointer.Install([] {
        if (!g_pointer) {
            ADD_FAILURE() << "the pointer's position was asked, and no test gave one";
            return QPoint();
        }
        return g_pointer->Position();
    });
}

ScopedLogCapture::ScopedLogCapture(int writeLevel) : m_previousLevel(KLogger::GetLogWriteLevel())
{
    // The sink holds this object's address, so the destructor has to take it out again.
    m_previousSink = KLogger::SetSink([this](const KLogger::Entry& e) { m_entries.push_back(e); });
    KLogger::SetLogWriteLevel(writeLevel);
}

ScopedLogCapture::~ScopedLogCapture()
{
    KLogger::SetSink(std::move(m_previousSink));
    KLogger::SetLogWriteLevel(m_previousLevel);
}

int ScopedLogCapture::Count(const QString& message) const
{
    int n = 0;
    for (const KLogger::Entry& e : m_entries)
        n += e.message == message ? 1 : 0;
    return n;
}

QStringList ScopedLogCapture::StartUpSteps() const
{
    QStringList steps;
    for (const KLogger::Entry& entry : m_entries) {
        // The prefix is 10 characters long, and the step is the word after it: "start-up: fonts
        // loaded" gives "fonts".
        if (entry.message.startsWith(QLatin1String("start-up: ")))
            steps.append(entry.message.mid(10).section(QLatin1Char(' '), 0, 0));
    }
    return steps;
}

void InstallAssertRecorder()
{
    SetAssertHandler(&RecordAssertion);
}

void SetTestHome(const QString& home)
{
    g_home = home;
}

QString TestHome()
{
    return g_home;
}

void ClearSettings()
{
    QSettings settings = SettingsStore();
    settings.clear();
    // Writes the cleared state out at once rather than at some later event.
    settings.sync();
}

QString ArtifactDir()
{
    const QString dir = QStringLiteral(NORVANTA_BUILD_DIR "/artifacts");
    QDir().mkpath(dir);
    return dir;
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT leaves only this function; the calling test continues.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString FixturePath(const QString& name)
{
    return QDir(QStringLiteral(NORVANTA_FIXTURES_DIR)).filePath(name);
}

QByteArray PngClaimingSize(QByteArray png, quint32 width, quint32 height)
{
    // The header chunk's fields start at 16; its CRC covers its type and data.
    if (png.size() < 33) {
        ADD_FAILURE() << "no PNG header";
        return png;
    }
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    // The CRC is worked out after the new size is in place, over the 17 bytes from 12 to 28, and
    // stored at 29. With a stale one a decoder could refuse the picture for its checksum and never
    // look at the size.
    quint32 crc = 0xFFFFFFFF;
    for (const char c : png.mid(12, 17)) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    qToBigEndian(~crc, png.data() + 29);
    return png;
}

} // namespace testsupport
