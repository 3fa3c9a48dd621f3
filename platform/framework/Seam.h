#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// A seam is where the program asks the user or the outside world something (a message box, a dialog,
// another program): one answer is installed in it, by the application or by a test, so the code that
// asks never knows which. Every seam is a Seam<Signature> in namespace seam; docs/architecture.md lists
// them. Tests answer a seam with testsupport::ScopedSeamAnswer.

namespace seam {

// A question must be answered: a call that nothing answers is reported. A notice (a status text) may go
// unheard.
enum class Kind { Question, Notice };

// Called with the seam's name when a seam is reached with no answer to give: by default a warning; the
// program logs it and the test main fails the running test.
using UnansweredHandler = std::function<void(const char* name)>;
UnansweredHandler SetUnansweredHandler(UnansweredHandler handler);
void ReportUnanswered(const char* name);

// Test programs turn the built-in answers (the real dialogs) off, so that a seam that no test answers
// fails the test instead of opening a window.
void SetBuiltInAnswersEnabled(bool enabled);
bool BuiltInAnswersEnabled();

} // namespace seam

template <typename Signature>
class Seam;

template <typename R, typename... Args>
class Seam<R(Args...)> {
public:
    using Answer = std::function<R(Args...)>;

    // The name is for the report of an unanswered call; the built-in answer (the real dialog of the
    // platform) serves while nothing is installed.
    explicit Seam(const char* name, Answer builtIn = {}, seam::Kind kind = seam::Kind::Question)
        : m_name(name), m_builtIn(std::move(builtIn)), m_kind(kind)
    {
    }
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    // Installs the answer and returns the previous one; an empty answer uninstalls.
    Answer Install(Answer answer)
    {
        const std::shared_ptr<const Answer> previous =
            std::exchange(m_answer, answer ? std::make_shared<const Answer>(std::move(answer)) : nullptr);
        return previous ? *previous : Answer();
    }
    const char* Name() const { return m_name; }

    // Asks the installed answer, else the built-in one. With neither, the call gives the neutral value of R
    // (false, 0, an empty string) and, for a question, is reported.
    R operator()(Args... args) const
    {
        // Held for the call: the answer may install another while it runs (a dialog that opens a dialog).
        const std::shared_ptr<const Answer> answer = m_answer;
        if (answer)
            return (*answer)(std::forward<Args>(args)...);
        if (m_builtIn && seam::BuiltInAnswersEnabled())
            return m_builtIn(std::forward<Args>(args)...);
        if (m_kind == seam::Kind::Question)
            seam::ReportUnanswered(m_name);
        if constexpr (!std::is_void_v<R>)
            return R();
    }

private:
    const char* m_name;
    std::shared_ptr<const Answer> m_answer;
    Answer m_builtIn;
    seam::Kind m_kind;
};
