#pragma once

#include "ground/prompt.h"

#include <QList>
#include <functional>
#include <QStringList>

// A scripted prompt: installs itself for its lifetime, records every request
// exactly as asked and answers from `answers` in order. When the script runs
// out it answers the box's default button and counts it in `unscripted`.
class FakePrompt : public Prompt
{
public:
    FakePrompt();
    ~FakePrompt() override;
    FakePrompt(const FakePrompt &) = delete;
    FakePrompt &operator=(const FakePrompt &) = delete;

    Button show(const Request &request) override;

    QStringList texts() const;    // the texts shown, "\r" kept
    QString lastText() const;     // empty when nothing was shown

    QList<Request> shown;
    QList<Button> answers;
    int unscripted = 0;
    // Run once, at the next box, before it is answered: what another
    // workstation does while the question is on screen.
    std::function<void()> enquantoPergunta;

private:
    Prompt *m_previous;
};
