// Workstations at the same moment on the embedded engine (attachments of one process).
#include "concorrencia.h"

class TstConcorrencia : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

private slots:
    void init() { t = std::make_unique<TestDatabase>(); }
    void cleanup() { t.reset(); }
    void estoqueDeUmProduto() { Concorrencia::estoque(*t); }
    void codigosAutomaticos() { Concorrencia::codigos(*t); }
    void folhaPagaDeDuasEstacoes() { Concorrencia::folha(*t); }
};

QTEST_GUILESS_MAIN(TstConcorrencia)
#include "tst_concorrencia.moc"
