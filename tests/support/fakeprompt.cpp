/*
 * Each request is recorded, the one-shot hook is run, and then a scripted answer is popped. When
 * no answer is left, the request's default is returned and the fallback is counted.
 */
#include "support/fakeprompt.h"

#include <utility>

FakePrompt::FakePrompt() : m_previous(&Prompt::instance())
{
    Prompt::setInstance(this);
}

FakePrompt::~FakePrompt()
{
    Prompt::setInstance(m_previous);
}

Prompt::Button FakePrompt::show(const Request &request)
{
    shown.append(request);
    // std::exchange empties the hook before calling it, so it runs once even if it opens another
    // box.
    if (enquantoPergunta)
        std::exchange(enquantoPergunta, {})();
    if (answers.isEmpty()) {
        ++unscripted;
        return effectiveDefault(request);
    }
    return answers.takeFirst();
}

QStringList FakePrompt::texts() const
{
    QStringList t;
    for (const Request &r : shown)
        t.append(r.text);
    return t;
}

QString FakePrompt::lastText() const
{
    return shown.isEmpty() ? QString() : shown.last().text;
}
