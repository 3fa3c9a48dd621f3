#pragma once

#include "common/KLogger.h"
#include "platform/framework/MessageBox.h"

#include <QString>

#include <string>
#include <vector>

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
    friend void RecordAssertion(const char*, const char*, int);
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

private:
    friend MessageResult AnswerMessageBox(const MessageRequest&);
    std::vector<MessageResult> m_answers;
    std::vector<MessageRequest> m_shown;
    ScopedMessageBoxAnswers* m_previous = nullptr;
};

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

void InstallAssertRecorder();
void InstallMessageBoxAnswerer();

} // namespace testsupport
