#pragma once
#include "ground/zuverror.h"

#include <exception>

namespace Sql {

// The database server stopped answering. What the transaction had done is undone by
// the server; a loss while committing leaves it unknown whether the commit arrived.
// The connection is opened again, its statements prepared again, on its next use.
class ConexaoPerdida : public DbError
{
public:
    explicit ConexaoPerdida(bool aoConfirmar = false, const QString &sql = QString());
    // Lost while committing: whether the work arrived is not known.
    bool aoConfirmar() const { return m_aoConfirmar; }

private:
    bool m_aoConfirmar;
};

// A state of the database the user can act on (a row in use or changed at another
// workstation, the connection lost): its message is complete and is shown as a warning with its
// own words, not as a fault of the program. Null for any other error.
const DbError *AvisoDoBanco(const std::exception &erro);

} // namespace Sql
