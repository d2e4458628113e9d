/*
 * Builds the lost-connection error, its message chosen by whether the loss came while committing,
 * and picks out of any exception the three database errors shown to the user as warnings.
 */
#include "ground/avisobanco.h"
#include "ground/sql.h"

namespace Sql {

ConexaoPerdida::ConexaoPerdida(bool aoConfirmar, const QString &sql)
    : DbError(aoConfirmar ? QStringLiteral("A conexão com o banco de dados foi perdida enquanto a operação era gravada.\r"
                                           "Confira se ela foi gravada antes de repeti-la. O programa volta a se "
                                           "conectar quando o servidor responder.")
                          : QStringLiteral("A conexão com o banco de dados foi perdida.\r"
                                           "A operação em andamento não foi gravada. Verifique se o servidor está "
                                           "ligado: o programa volta a se conectar quando ele responder."),
              sql),
      m_aoConfirmar(aoConfirmar)
{
}

const DbError *AvisoDoBanco(const std::exception &erro)
{
    if (const auto *e = dynamic_cast<const RegistroEmUso *>(&erro))
        return e;
    if (const auto *e = dynamic_cast<const RegistroAlterado *>(&erro))
        return e;
    // The last cast yields null for every other exception, a plain DbError included, so callers
    // need no check of their own.
    return dynamic_cast<const ConexaoPerdida *>(&erro);
}

} // namespace Sql
