// Workstations at the same moment through a Firebird server (started by ./test).
#include "concorrencia.h"

class TstConcorrenciaServer : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

private slots:
    void init()
    {
        // The check runs before each test, so without a server every test is reported as skipped
        // rather than failed.
        if (!TestDatabase::serverAvailable())
            QSKIP("no Firebird server for the tests");
        // Same schema as the embedded-engine tests but on the server engine, so the shared
        // Concorrencia checks run unchanged against both.
        t = std::make_unique<TestDatabase>(TestDatabase::Schema::Current, TestDatabase::Engine::Server);
    }
    void cleanup() { t.reset(); }
    void estoqueDeUmProduto() { Concorrencia::estoque(*t); }
    void codigosAutomaticos() { Concorrencia::codigos(*t); }
    void folhaPagaDeDuasEstacoes() { Concorrencia::folha(*t); }
};

QTEST_GUILESS_MAIN(TstConcorrenciaServer)
#include "tst_concorrencia_server.moc"
