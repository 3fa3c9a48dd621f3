#include "TestSupport.h"

#include "common/AdvancedAssert.h"
#include "platform/framework/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace testsupport {

namespace {
ScopedAssertRecorder* g_recorder = nullptr;
ScopedMessageBoxAnswers* g_answers = nullptr;
QString g_home;
} // namespace

void RecordAssertion(const char* condition, const char* sourceFile, int line)
{
    if (!g_recorder) {
        ADD_FAILURE_AT(sourceFile, line) << "unexpected failed check: " << condition;
        return;
    }
    g_recorder->m_assertions.push_back({condition, sourceFile, line});
}

ScopedAssertRecorder::ScopedAssertRecorder() : m_previous(g_recorder)
{
    g_recorder = this;
}

ScopedAssertRecorder::~ScopedAssertRecorder()
{
    g_recorder = m_previous;
}

MessageResult AnswerMessageBox(const MessageRequest& request)
{
    if (!g_answers || g_answers->m_shown.size() >= g_answers->m_answers.size()) {
        ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
        if (g_answers)
            g_answers->m_shown.push_back(request);
        return MessageResult::Cancel;
    }
    g_answers->m_shown.push_back(request);
    return g_answers->m_answers[g_answers->m_shown.size() - 1];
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
    SetMessageBoxRunner(&AnswerMessageBox);
}

ScopedLogCapture::ScopedLogCapture(int writeLevel) : m_previousLevel(KLogger::GetLogWriteLevel())
{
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
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString FixturePath(const QString& name)
{
    return QDir(QStringLiteral(NORVANTA_FIXTURES_DIR)).filePath(name);
}

} // namespace testsupport
