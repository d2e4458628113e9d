#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// Brings an older main database up to the schema the program needs. Every
// statement is guarded on its own by a probe of the live catalog, so a pass that
// stopped half-way completes at the next start, and a statement that another
// workstation ran at the same moment is taken as done.
class AtualizadorEsquema
{
public:
    explicit AtualizadorEsquema(const QSqlDatabase &db);

    bool ColunaExiste(const QString &tabela, const QString &coluna) const;
    int TamanhoColuna(const QString &tabela, const QString &coluna) const;
    bool TriggerExiste(const QString &nome) const;
    bool TabelaExiste(const QString &nome) const;
    bool IndiceExiste(const QString &nome) const;

    // The numbered upgrade steps, in order.
    void ExecutarPassos();
    // The key trigger of a table, unless it is there.
    void CriarTrigger(const QString &nome, const QString &tabela, const QString &gerador, const QString &chave);
    void VerificarTriggers();
    // The raw-material table and its index, when missing.
    void VerificarMateriaPrima();
    // The kept cash balance: its table, and its trigger together with the sums
    // of the rows already there.
    void VerificarSaldoCaixa();
    // Whether a step that adds a trigger is still to run.
    bool FaltamGatilhos() const;
    // The steps that add triggers (VerificarTriggers, VerificarSaldoCaixa), run
    // only while no other workstation is attached: one attached keeps inserting
    // through statements prepared before the trigger, and a row it commits while
    // the balance is filled would never be counted. Until then the user is told
    // why it waits and may try again; false when given up (nothing run).
    // Call it outside a Sql::Leitura (OutrasConexoes).
    bool ExecutarGatilhos();

    // Upper-cases login names once; rows that cannot change are left as they are.
    void AtualizarLoginsUsuarios();

    // Statements that changed the database during this object's life (DDL and updates).
    const QStringList &executados() const { return m_executados; }

    // The upgrade statements as the program keeps them, one list per step.
    static const QList<QStringList> &passos();

private:
    bool jaFeito(const QString &sql) const;
    // Runs `cria` unless `existe`; a failure counts only when the object is still missing.
    void criar(const std::function<bool()> &existe, const std::function<void()> &cria);
    void executar(const QString &sql);

    QSqlDatabase m_db;
    QStringList m_executados;
};
