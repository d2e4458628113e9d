#pragma once
#include <QApplication>
#include <QString>
#include <exception>

// The text of the application-wide error box for an error message.
QString TextoMostraErro(const QString &mensagem);

// The application-wide error handler: an error box with TextoMostraErro, after
// which the program carries on. A refusal a rule already explained
// (OperationAborted) shows nothing; a database state the user can act on
// (Sql::AvisoDoBanco) is shown as a warning with its own words only.
void MostraErro(const std::exception &erro);

// Runs a window's command; an exception is shown by MostraErro and stops at the
// command, the window stays.
template <class F>
bool Protegido(F &&acao)
{
    try {
        acao();
        return true;
    } catch (const std::exception &e) {
        MostraErro(e);
        return false;
    }
}

// The program's application object: no exception crosses the event loop; every
// one that reaches it goes to MostraErro.
class TAplicacaoZuv : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};
