#pragma once
#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT (shutdown, logout, Ctrl+C) end the program as its close command
// does, without the close question: open windows and message boxes are dismissed
// without their own checks (what was not confirmed is dropped), then the main window
// closes (settings written, database closed) and the event loop ends.
// The handler only writes a byte to a socket pair that a notifier reads on the event
// loop. While this lives, the Firebird client library keeps its attachments on those
// signals (it would otherwise drop every one and let the program go on without them).
class SinaisEncerramento : public QObject
{
    Q_OBJECT
public:
    explicit SinaisEncerramento(QObject *parent = nullptr);
    // Puts the default actions back.
    ~SinaisEncerramento() override;

    // A signal arrived: the program is ending.
    bool recebido() const { return m_recebido; }

    // The main event loop runs. Only from then on the main window closes: its close
    // ends that loop, and a loop that has not started cannot be ended.
    void lacoPrincipalIniciado();

signals:
    void pedido(int sinal);

private:
    void ler();
    void rodada(int restantes);

    QSocketNotifier *m_notifier = nullptr;
    bool m_recebido = false;
    bool m_laco = false;
};
