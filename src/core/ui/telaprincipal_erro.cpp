/*
 * Formats and shows the application's error boxes, and keeps exceptions from leaving Qt's event
 * dispatch. TAplicacaoZuv::notify catches whatever a handler throws and hands it to MostraErro.
 * MostraErro picks one of four outcomes by exception type: a silent return, a plain error, a
 * warning, or the full support text.
 */
#include "core/ui/telaprincipal_erro.h"
#include "ground/avisobanco.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

QString TextoMostraErro(const QString &mensagem)
{
    return QStringLiteral("Erro: ") + mensagem
           + QStringLiteral("\r\rPor favor, contate o suporte e envie uma imagem (PrintScreen) desta tela inteira com o erro."
                            "\r\rEnvie também a imagem da tela de informações do sistema: menu Ajuda / Sobre o programa.");
}

void MostraErro(const std::exception &erro)
{
    if (dynamic_cast<const OperationAborted *>(&erro))
        return;
    // A typing mistake, not something to report to support.
    if (const auto *recusado = dynamic_cast<const ValorRecusado *>(&erro)) {
        Prompt::error(recusado->message());
        return;
    }
    if (const DbError *aviso = Sql::AvisoDoBanco(erro)) {
        Prompt::warning(aviso->message());
        return;
    }
    // A ZuvError supplies its own message; any other std::exception falls back to what(), read in
    // the local 8-bit encoding.
    const auto *zuv = dynamic_cast<const ZuvError *>(&erro);
    const QString mensagem = zuv ? zuv->message() : QString::fromLocal8Bit(erro.what());
    Prompt::error(TextoMostraErro(mensagem));
}

bool TAplicacaoZuv::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        // The box must not throw out of here either.
        try {
            MostraErro(e);
        } catch (...) {
        }
    } catch (...) {
        try {
            Prompt::error(TextoMostraErro(QStringLiteral("erro desconhecido")));
        } catch (...) {
        }
    }
    // After an exception the event is reported as not handled.
    return false;
}
