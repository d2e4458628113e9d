/*
 * Sets up a Firebird database and its data module for the order tests, with helpers that insert
 * customers, products and raw materials, read stock back, edit the current order and item, and set
 * config, session level and language file. A test calls iniciar before each case: it builds the
 * environment once, then empties the order tables and resets config and the scripted prompts.
 * encerrar drops the environment at the end. LinhaPresa runs an update on its own connection in a
 * second thread. It signals through one semaphore once the row is held, and waits on the other
 * before throwing inside the transaction to undo the change.
 */
#pragma once
#include "core/data/dmzuv.h"
#include "ground/firebird.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "ground/translation.h"
#include "support/dmfixture.h"
#include "support/telas.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <memory>

// Another workstation changes a row and keeps its transaction open, holding the
// row, until this object goes; then it undoes the change.
class LinhaPresa
{
public:
    LinhaPresa(const ConexaoFirebird &conexao, const QString &tabela, const QString &chave, int id)
    {
        // Setting the key column to itself changes no data, yet the UPDATE still takes the row's
        // write lock inside the open transaction.
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 = ?").arg(tabela, chave);
        // The lambda captures this, so the semaphores must outlive the thread; the destructor
        // waits for it before the members go.
        m_thread = QThread::create([this, conexao, sql, id] {
            const QString nome = QStringLiteral("linha-presa");
            bool presa = false;
            try {
                // A connection of its own under the name "linha-presa", so its transaction is
                // separate from the test's connection.
                QSqlDatabase b = AbrirConexaoFirebird(nome, conexao);
                Sql::transacao(b, [&] {
                    Sql::exec(b, sql, {id});
                    presa = true;
                    // Lets the constructor return only after the update has run and the row is
                    // held.
                    m_presa.release();
                    // Waits for the destructor's release, or 60 s at most; either way the
                    // transaction body then ends.
                    m_solta.tryAcquire(1, 60000);
                    // Throwing out of the transaction body is how the change is undone; the catch
                    // below swallows it.
                    throw ZuvError(QStringLiteral("desfeito"));
                });
            } catch (const std::exception &) {
            }
            // If the connection or the update threw before the release above, m_presa would never
            // be released; this keeps the constructor's acquire from blocking forever.
            if (!presa)   // the test goes on, and finds the row free
                m_presa.release();
            // Runs after b has left the try block's scope.
            RemoverConexaoFirebird(nome);
        });
        m_thread->start();
        // Blocks until the thread has either taken the lock or given up.
        m_presa.acquire();
    }
    ~LinhaPresa()
    {
        // Release comes first so the thread can roll back; waiting before delete keeps the thread
        // from touching freed members.
        m_solta.release();
        m_thread->wait();
        delete m_thread;
    }
    // Copying is disabled because the thread holds this object's address.
    LinhaPresa(const LinhaPresa &) = delete;
    LinhaPresa &operator=(const LinhaPresa &) = delete;

private:
    // Both start at zero: m_presa says the row is held (or the attempt ended), m_solta tells the
    // thread to let it go.
    QSemaphore m_presa, m_solta;
    QThread *m_thread = nullptr;
};

// A database with customers, products and raw materials for the order tests.
struct PedidoFixture
{
    // Created on the first iniciar and kept for every test of the program.
    std::unique_ptr<Ambiente> env;
    // Keys for rows the helpers insert; each helper pre-increments it, so the first key is 500001.
    // iniciar does not reset it, so keys are not reused within a run.
    int proximaChave = 500000;

    TdmZUV &dm() { return env->dm; }
    QSqlDatabase db() { return env->db; }

    // One database per test program; each test starts from empty order tables.
    void iniciar()
    {
        // The environment and the global dmZUV pointer are set only once; later calls only clean
        // up.
        if (!env) {
            env = std::make_unique<Ambiente>();
            dmZUV = &env->dm;
        }
        LimparSessao();
        // Cancels edits a previous test left open on any active data set.
        for (DataSet *ds : env->dm.dataSets())
            if (ds->active() && ds->isEditing())
                ds->cancel();
        // Deletes detail rows before the rows they refer to by id: items and payments before
        // orders, ITEMESTOQUE before MATERIAPRIMA and ESTOQUE.
        for (const char *t : {"ITENSPEDIDO", "PAGTOS", "PEDIDOS", "CAIXA", "ITEMESTOQUE", "MATERIAPRIMA", "ESTOQUE", "CADASTRO", "LOGS"})
            Sql::exec(db(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Turns off the config switches and zeroes the delivery and payment terms, undoing any
        // config call of the previous test.
        Sql::exec(db(), "UPDATE CONFIG SET MARCARPROCESSANDO = 'False', GERARPARCELASAUTO = 'False', PRAZOENTREGA = 0, "
                        "PRAZOPAGTOPADRAO = 0");
        // Cached data sets reread the changed rows; closed ones read them when opened.
        for (DataSet *ds : {env->dm.tbConfig, env->dm.tbEstoque, env->dm.tbMateriaPrima})
            if (ds->active())
                ds->refresh();
        // Clears the remembered order and address types in the ini file.
        for (const char *k : {"TipoPedido", "TipoEndereco"})
            GravarIni(QStringLiteral("zuv"), QStringLiteral("Config"), QLatin1String(k), QString());
        // Empties the prompt log and queued answers and zeroes the unscripted count.
        env->prompt.shown.clear();
        env->prompt.answers.clear();
        env->prompt.unscripted = 0;
    }
    void encerrar()
    {
        // The global pointer is cleared before the data module it points to is destroyed.
        dmZUV = nullptr;
        env.reset();
    }

    int novoCliente(const QString &nome = QStringLiteral("Maria"), const QString &situacao = QString())
    {
        // GID comes from the key, e.g. key 500001 gives "gid-500001"; an empty situacao is stored
        // as NULL.
        const int id = ++proximaChave;
        Sql::exec(db(), "INSERT INTO CADASTRO (IDCADASTRO, NOME, SITUACAO, GID) VALUES (?, ?, ?, ?)",
                  {id, nome, situacao.isEmpty() ? QVariant() : QVariant(situacao), QString("gid-%1").arg(id)});
        return id;
    }
    void abrirCliente(int id)
    {
        // Reopens the customer table filtered to this one id, then opens the order, item and
        // payment sets if they are closed.
        DataSet *c = dm().tbCadastro;
        c->close();
        c->setSQL("SELECT * FROM cadastro WHERE IDCADASTRO = :IDCADASTRO");
        c->setParam("IDCADASTRO", id);
        c->open();
        for (DataSet *ds : {dm().tbPedido, dm().tbItem, dm().tbPagto})
            if (!ds->active())
                ds->open();
    }
    int novoProduto(const QString &codigo, bool controlado, double estoque = 10, double minimo = 0,
                    double preco = 2.5, const QString &barras = QString())
    {
        const int id = ++proximaChave;
        Sql::exec(db(),
                  "INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, CODIGOBARRAS, DESCRICAOPRODUTO, UNIDADEVENDA, VALORVENDA, "
                  "QUANTESTOQUE, ESTOQUEMINIMO, BAIXAR, TIPO) VALUES (?, ?, ?, ?, 'UN', ?, ?, ?, ?, 'produto')",
                  {id, codigo, barras.isEmpty() ? QVariant() : QVariant(barras), "Produto " + codigo, preco, estoque,
                   minimo, controlado ? "True" : "False"});
        // Refreshes the stock list so locate and lookups by code see the new product.
        dm().tbEstoque->refresh();
        return id;
    }
    // A product registered at another workstation: the data module's list does not know it yet.
    void novoProdutoEmOutraEstacao(const QString &codigo, double preco)
    {
        // Uses a separate named connection and commits there, without refreshing tbEstoque.
        QSqlDatabase b = env->t.connection(QStringLiteral("estacao-produtos"));
        Sql::transacao(b, [&] {
            Sql::exec(b, "INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO, UNIDADEVENDA, VALORVENDA, QUANTESTOQUE, "
                         "BAIXAR, TIPO) VALUES (?, ?, ?, 'UN', ?, 0, 'False', 'produto')",
                      {++proximaChave, codigo, "Produto " + codigo, preco});
        });
    }
    int novaMateriaPrima(double quantidade)
    {
        const int id = ++proximaChave;
        Sql::exec(db(), "INSERT INTO MATERIAPRIMA (IDMATERIAPRIMA, MATERIAPRIMA, QUANTIDADEATUAL) VALUES (?, ?, ?)",
                  {id, QString("MP %1").arg(id), quantidade});
        return id;
    }
    void usar(int idProduto, int idMateria, double quantidade)
    {
        Sql::exec(db(), "INSERT INTO ITEMESTOQUE (IDITEMESTOQUE, IDESTOQUE, IDMATERIAPRIMA, QUANTIDADEUTILIZADA) "
                        "VALUES (?, ?, ?, ?)",
                  {++proximaChave, idProduto, idMateria, quantidade});
    }
    double estoque(int idProduto)
    {
        return Sql::scalar(db(), "SELECT QUANTESTOQUE FROM ESTOQUE WHERE IDESTOQUE = ?", {idProduto}).toDouble();
    }
    double materia(int id)
    {
        return Sql::scalar(db(), "SELECT QUANTIDADEATUAL FROM MATERIAPRIMA WHERE IDMATERIAPRIMA = ?", {id}).toDouble();
    }
    void config(const QString &coluna, const QVariant &valor)
    {
        // coluna is pasted into the SQL, so it must be a CONFIG column name; the update touches
        // every CONFIG row.
        Sql::exec(db(), QStringLiteral("UPDATE CONFIG SET %1 = ?").arg(coluna), {valor});
        dm().tbConfig->refresh();
    }
    QVariantMap pedido(int id)
    {
        // An empty map when no order has that id, from value(0) on an empty list.
        return Sql::records(db(), "SELECT * FROM PEDIDOS WHERE IDPEDIDO = ?", {id}).value(0);
    }
    int pedidoAtual() { return dm().tbPedido->fieldByName("IDPEDIDO")->asInteger(); }
    // Sets columns of the current order and posts.
    void alterarPedido(const QVariantMap &valores)
    {
        DataSet *p = dm().tbPedido;
        // Enters edit only when needed, so it also works on an order already being edited.
        if (!p->isEditing())
            p->edit();
        for (auto it = valores.begin(); it != valores.end(); ++it)
            p->fieldByName(it.key())->setValue(it.value());
        p->post();
    }
    int novoItem(const QString &codigo, double quantidade, double unitario, int idEstoque = 0)
    {
        DataSet *i = dm().tbItem;
        // Inserts into the current order's item set; IDESTOQUE is set only when nonzero.
        i->insert();
        i->fieldByName("CODIGOPRODUTO")->setValue(codigo);
        if (idEstoque)
            i->fieldByName("IDESTOQUE")->setValue(idEstoque);
        i->fieldByName("DESCRICAO")->setValue("Item " + codigo);
        i->fieldByName("QUANTIDADE")->setValue(quantidade);
        i->fieldByName("VALORUNITARIO")->setValue(unitario);
        i->post();
        return i->fieldByName("IDITEM")->asInteger();
    }
    // Items worth `subtotal` in the current order (one item "T"): the order's
    // subtotal and total follow them, as they follow every item written.
    void itensNoValor(double subtotal)
    {
        // A subtotal of zero adds no item.
        if (subtotal != 0)
            novoItem("T", 1, subtotal);
    }
    // The next names Tab reaches from the control `de` of the window (empty: from
    // the window itself); with `digitado`, one Tab from there and typing must land
    // in the first of them, a line edit then reading `texto`.
    static void conferirTab(QWidget *tela, const QString &de, const QStringList &proximos, const QString &digitado,
                            const QString &texto)
    {
        // A control name that is not found fails the test, printing the name.
        QWidget *inicio = de.isEmpty() ? tela : tela->findChild<QWidget *>(de);
        QVERIFY2(inicio, qPrintable(de));
        Telas::ConferirTab(inicio, proximos, digitado, texto);
    }
    // An English language file with these lines, loaded as the program's.
    static bool carregarIdioma(const QByteArray &linhas)
    {
        // Writes eng.ini in the program folder; returns false if the file can't be opened or fully
        // written, or if AbrirArquivoIdioma returns null.
        QFile f(ProgramFolder() + QStringLiteral("eng.ini"));
        if (!f.open(QIODevice::WriteOnly) || f.write(linhas) != linhas.size())
            return false;
        f.close();
        ArquivoIdioma = AbrirArquivoIdioma(QStringLiteral("eng.ini"));
        return ArquivoIdioma != nullptr;
    }
    static void descarregarIdioma()
    {
        // Drops the loaded file before deleting it from disk.
        ArquivoIdioma.reset();
        QFile::remove(ProgramFolder() + QStringLiteral("eng.ini"));
    }
    void nivel(int n)
    {
        // Replaces the session with user ANA at level n.
        Sessao s;
        s.CurrentUser = QStringLiteral("ANA");
        s.UserName = QStringLiteral("ana");
        s.LevelNumber = n;
        SubstituirSessao(s);
    }
};
