#pragma once
#include "ground/firebird.h"

#include <QString>
#include <QTemporaryDir>

// A Firebird server of the test's own, run by scripts/fbserver.sh in a folder of
// its own on 127.0.0.1 at a free port: killed as a crash would kill it and started
// again on the same port, without touching any other server. ok() is false (with
// the reason in erro()) where no server can be run; the test then skips.
class ServidorProprio
{
public:
    ServidorProprio();
    ~ServidorProprio();   // stops the server and removes its folder
    ServidorProprio(const ServidorProprio &) = delete;
    ServidorProprio &operator=(const ServidorProprio &) = delete;

    bool ok() const { return m_ok; }
    QString erro() const { return m_erro; }

    bool matar();     // SIGKILL, at once
    bool iniciar();   // (again) on the same port
    bool parar();

    // A connection to a database file `nome` in the server's data folder.
    ConexaoFirebird conexao(const QString &nome) const;

private:
    bool script(const QString &comando, QString *saida = nullptr);

    QTemporaryDir m_pasta;
    QString m_porta;
    QString m_senha;
    bool m_ok = false;
    QString m_erro;
};
