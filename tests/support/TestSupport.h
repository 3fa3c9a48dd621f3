#pragma once

#include "common/KLogger.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Seam.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class QObject;
class QWidget;

namespace testsupport {

// A failed check outside a ScopedAssertRecorder fails the running test; inside one it is recorded.
struct RecordedAssertion {
    std::string condition;
    std::string sourceFile;
    int line = 0;
};

class ScopedAssertRecorder {
public:
    ScopedAssertRecorder();
    ~ScopedAssertRecorder();
    ScopedAssertRecorder(const ScopedAssertRecorder&) = delete;
    ScopedAssertRecorder& operator=(const ScopedAssertRecorder&) = delete;

    const std::vector<RecordedAssertion>& Assertions() const { return m_assertions; }

private:
    friend int RecordAssertion(const char*, const char*, int);
    std::vector<RecordedAssertion> m_assertions;
    ScopedAssertRecorder* m_previous = nullptr;
};

// Captures the log entries that pass the write level while it lives.
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(int writeLevel = KLogger::kInformation);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<KLogger::Entry>& Entries() const { return m_entries; }
    // How many entries carry exactly this message.
    int Count(const QString& message) const;
    // The step numbers of the "start-up: N …" entries, in order.
    QStringList StartUpSteps() const;

private:
    std::vector<KLogger::Entry> m_entries;
    KLogger::Sink m_previousSink;
    int m_previousLevel = 0;
};

// Answers message boxes in order while it lives and keeps what they said; a message box outside one, or
// beyond its answers, fails the running test.
class ScopedMessageBoxAnswers {
public:
    explicit ScopedMessageBoxAnswers(std::vector<MessageResult> answers = {});
    ~ScopedMessageBoxAnswers();
    ScopedMessageBoxAnswers(const ScopedMessageBoxAnswers&) = delete;
    ScopedMessageBoxAnswers& operator=(const ScopedMessageBoxAnswers&) = delete;

    const std::vector<MessageRequest>& Shown() const { return m_shown; }
    // Runs while each box is open, before it is answered: what the box's own event loop would run then.
    void WhileShown(std::function<void(const MessageRequest&)> action) { m_whileShown = std::move(action); }

private:
    friend MessageResult AnswerMessageBox(const MessageRequest&);
    std::vector<MessageResult> m_answers;
    std::vector<MessageRequest> m_shown;
    std::function<void(const MessageRequest&)> m_whileShown;
    ScopedMessageBoxAnswers* m_previous = nullptr;
};

// The clock of the window system in every test program: time passes only when a test advances it, and
// then each timer due on the way ticks, in the order of its times.
class TestClock {
public:
    void Advance(int ms);
    qint64 Now() const { return m_now; }

    QObject* Start(QObject& owner, int intervalMs, bool singleShot, std::function<void()> tick);

private:
    struct Timer {
        QPointer<QObject> handle;
        qint64 due = 0;
        int intervalMs = 0;
        bool singleShot = false;
        std::function<void()> tick;
    };
    std::vector<Timer> m_timers;
    qint64 m_now = 0;
};

TestClock& Clock();

// While it lives the window system answers that this window (nullptr: none of the program's) is the active
// one, and Qt's own shortcut matching sees the same. Without one no window is active.
class ScopedActiveWindow {
public:
    explicit ScopedActiveWindow(QWidget* window);
    ~ScopedActiveWindow();
    ScopedActiveWindow(const ScopedActiveWindow&) = delete;
    ScopedActiveWindow& operator=(const ScopedActiveWindow&) = delete;

private:
    QPointer<QWidget> m_previous;
};

// While it lives the pointer is at this screen position; asking for it without one fails the test.
class ScopedPointerPosition {
public:
    explicit ScopedPointerPosition(QPoint position);
    ~ScopedPointerPosition();
    ScopedPointerPosition(const ScopedPointerPosition&) = delete;
    ScopedPointerPosition& operator=(const ScopedPointerPosition&) = delete;

    QPoint Position() const { return m_position; }

private:
    QPoint m_position;
    ScopedPointerPosition* m_previous = nullptr;
};

// Shows a top-level widget and delivers what the window system has queued for it since, without waiting
// for anything: true when the window is exposed (always so on the offscreen platform).
bool ShowExposed(QWidget& widget);

// Answers a seam while it lives and keeps the arguments of every call as the caller passed them (an
// argument that cannot be copied, such as a dialog, is kept as a pointer). A seam that no test answers
// fails the running test: the test main turns the built-in answers off.
//     testsupport::ScopedSeamAnswer answer(seam::colorDialog, [](ColorRef& color) { color = 0xff; return true; });
template <typename Signature>
class ScopedSeamAnswer;

template <typename R, typename... Args>
class ScopedSeamAnswer<R(Args...)> {
    template <typename T>
    using Kept = std::conditional_t<std::is_copy_constructible_v<std::remove_cvref_t<T>>, std::remove_cvref_t<T>,
                                    const std::remove_cvref_t<T>*>;

public:
    using Call = std::tuple<Kept<Args>...>;

    template <typename Answer>
    ScopedSeamAnswer(Seam<R(Args...)>& seam, Answer answer) : m_seam(seam)
    {
        m_previous = seam.Install([this, answer = std::move(answer)](Args... args) mutable -> R {
            m_calls.emplace_back(Keep<Args>(args)...);
            return answer(std::forward<Args>(args)...);
        });
    }
    ~ScopedSeamAnswer() { m_seam.Install(std::move(m_previous)); }
    ScopedSeamAnswer(const ScopedSeamAnswer&) = delete;
    ScopedSeamAnswer& operator=(const ScopedSeamAnswer&) = delete;

    const std::vector<Call>& Calls() const { return m_calls; }
    // The first argument of a call: the request, for the seams that take one.
    const auto& Request(size_t call) const { return std::get<0>(m_calls.at(call)); }

private:
    template <typename T>
    static Kept<T> Keep(const std::remove_cvref_t<T>& value)
    {
        if constexpr (std::is_pointer_v<Kept<T>>)
            return &value;
        else
            return value;
    }

    Seam<R(Args...)>& m_seam;
    typename Seam<R(Args...)>::Answer m_previous;
    std::vector<Call> m_calls;
};

template <typename Signature, typename Answer>
ScopedSeamAnswer(Seam<Signature>&, Answer) -> ScopedSeamAnswer<Signature>;

// The temporary folder that the test program uses as its home for settings and per-user files.
QString TestHome();
// Empties the settings store, so a test starts with the defaults.
void ClearSettings();
// A folder in the build tree for pictures that a person may want to look at after the tests.
QString ArtifactDir();
QString FixturePath(const QString& name);
// A file's bytes written (failing the test when that is not possible) and read back (empty when the file
// cannot be read).
void WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);
// A PNG file whose header claims another size (its checksum made to fit), as a damaged file may.
QByteArray PngClaimingSize(QByteArray png, quint32 width, quint32 height);

void InstallAssertRecorder();
void InstallMessageBoxAnswerer();
void InstallWindowSystemAnswers();

// Turns the seams' built-in answers off and fails the running test at a seam that nothing answers.
void InstallSeamGuard();

} // namespace testsupport
