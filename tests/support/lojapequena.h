/*
 * Fills a test database with a small fixed shop and opens it through the main data module for a
 * test case. CriarLojaPequena inserts rows with plain SQL through small lambdas that derive the
 * columns a test does not vary from each row's id. LojaPequenaFixture builds the environment,
 * points the global dmZUV at its data module, seeds the database, and swaps MostrarRelatorio so
 * reports are collected rather than shown. fecharLoja clears the global before the environment is
 * destroyed, so it must run after abrirLoja.
 */
#pragma once
#include "ground/sql.h"
#include "printing/relatorios/relatoriopedidos.h"
#include "support/dmfixture.h"

#include <QDate>
#include <QSqlDatabase>
#include <QTime>

#include <memory>

// A small shop for the lists and reports: five customers (two of the same
// name), orders of March 2025 of every kind (an order, a quote, a received
// one with a courier, a counter sale bought by customer 1, a cancelled one)
// and one of April, two products with their items, two employees (one a
// courier) and two attendants.
inline void CriarLojaPequena(const QSqlDatabase &db)
{
    // This is a null typed as string, for columns left empty. A plain QVariant() would carry no
    // type.
    const QVariant nulo(QMetaType::fromType<QString>());
    // Code, address, number, complement, postal code and phones all come from the id. For example,
    // id 3 gets code "3", "Rua 3", number "30", "Apto 3" and postal code "01003-000".
    const auto cliente = [&](int id, const QString &nome, const QString &bairro, const QString &cidade,
                             const QString &situacao, const QVariant &pessoa, const QVariant &email, const QDate &cadastro,
                             const QVariant &nascimento, const QString &cpf) {
        Sql::exec(db,
                  "INSERT INTO CADASTRO (IDCADASTRO, NOME, CODIGO, BAIRRO, CIDADE, SITUACAO, TIPOPESSOA, ENVIAREMAIL, "
                  "DATACADASTRO, DATANASCIMENTO, CPF_CNPJ, ENDERECO, ENDNUMERO, ENDCOMPLEMENTO, CEP, UF, TELEFONE, CELULAR) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {id, nome, QString::number(id), bairro, cidade, situacao, pessoa, email, cadastro, nascimento, cpf,
                   QStringLiteral("Rua %1").arg(id), QString::number(id * 10), QStringLiteral("Apto %1").arg(id),
                   QStringLiteral("0100%1-000").arg(id), QStringLiteral("SP"), QStringLiteral("(11) 3333-000%1").arg(id),
                   QStringLiteral("(11) 99999-000%1").arg(id)});
    };
    // A typed null date, used for customer 4, who has no birth date.
    const QVariant semData(QMetaType::fromType<QDate>());
    cliente(1, "Ana Souza", "Centro", "São Paulo", "Efetivo", "FÍSICA", "True", QDate(2025, 3, 5), QDate(1990, 3, 15),
            "123.456.789-00");
    cliente(2, "Bruno Lima", "centro velho", "Campinas", "Bloqueado", "JURÍDICA", "False", QDate(2025, 3, 2),
            QDate(1985, 3, 2), "11.222.333/0001-44");
    // Customer 3's name and district hold '&', '<', '>', '%' and '_', characters special in HTML
    // and in SQL LIKE patterns.
    cliente(3, "Carla & <Dias>", "Vila 100%_", "Santos", "restrito", "FÍSICA", nulo, QDate(2025, 3, 8), QDate(2000, 4, 15),
            "987.654.321-00");
    // Customer 4 has the same name as customer 1 and has no person type, e-mail flag, birth date
    // or document.
    cliente(4, "Ana Souza", "Jardim", "D'Ávila", "Efetivo", nulo, nulo, QDate(2025, 2, 28), semData, "");
    cliente(5, "ana maria", "Jardim", "Santos", "Potencial", nulo, nulo, QDate(2024, 12, 1), QDate(1999, 3, 15), "");

    // Recipient, contact phone and delivery address come from the order id. Only order 15 gets the
    // description "MARÇO/2025"; every other order gets "Cartões".
    const auto pedido = [&](int id, const QVariant &cliente, const QString &tipo, const QDate &data, const QDate &entrega,
                            const QTime &hora, const QString &status, const QVariant &recebido, double total,
                            const QVariant &entregador, const QDate &cobranca, const QString &atendente) {
        Sql::exec(db,
                  "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, DATAENTREGA, HORAENTREGA, STATUS, "
                  "RECEBIDO, VALORTOTAL, ENTREGADOR, DATACOBRANCA, ATENDENTE, DESTINATARIO, TELEFONECONTATO, "
                  "ENTREGAENDERECO, DESCRICAOPEDIDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {id, cliente, tipo, data, entrega, hora, status, recebido, total, entregador, cobranca, atendente,
                   QStringLiteral("Destino %1").arg(id), QStringLiteral("3333-%1").arg(id), QStringLiteral("Av. %1").arg(id),
                   id == 15 ? QStringLiteral("MARÇO/2025") : QStringLiteral("Cartões")});
    };
    // A typed null int, for the counter sale that has no customer id.
    const QVariant semCliente(QMetaType::fromType<int>());
    pedido(10, 1, "NORMAL", QDate(2025, 3, 3), QDate(2025, 3, 5), QTime(10, 0), "Processando", "False", 100.10, "Correios",
           QDate(2025, 3, 10), "joao");
    pedido(11, 1, "ORÇAMENTO", QDate(2025, 3, 4), QDate(2025, 3, 6), QTime(14, 30), "Registrado", nulo, 50.00, nulo,
           QDate(2025, 3, 12), "joao");
    // Orders 12 and 13 have delivery dates earlier than their order dates.
    pedido(12, 2, "NORMAL", QDate(2025, 3, 10), QDate(2025, 3, 7), QTime(9, 0), "Pendente", "True", 200.00, "Zé",
           QDate(2025, 3, 11), "maria");
    pedido(13, semCliente, "AVULSO", QDate(2025, 3, 11), QDate(2025, 3, 5), QTime(11, 0), "Finalizado", "True", 15.50, nulo,
           QDate(2025, 3, 11), "maria");
    // Order 14 is the only order outside March 2025.
    pedido(14, 4, "NORMAL", QDate(2025, 4, 2), QDate(2025, 4, 3), QTime(8, 0), "Processando", "False", 70.00, nulo,
           QDate(2025, 4, 5), "joao");
    pedido(15, 3, "NORMAL", QDate(2025, 3, 20), QDate(2025, 3, 21), QTime(16, 0), "Cancelado", "False", 30.00, "Zé",
           QDate(2025, 3, 25), "joao");
    // The counter sale's buyer was taken from the customer list.
    Sql::exec(db, "UPDATE PEDIDOS SET IDONLINE = '1', BOLETOWEB = 'False' WHERE IDPEDIDO = 13");
    // Only orders 12 and 13 get BOLETOWEB set; the other orders keep whatever the column holds by
    // default.
    Sql::exec(db, "UPDATE PEDIDOS SET BOLETOWEB = 'True' WHERE IDPEDIDO = 12");

    Sql::exec(db, "INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO) VALUES (1, '100', 'Cartão de visita')");
    Sql::exec(db, "INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO) VALUES (2, '200', 'Banner')");
    const auto item = [&](int id, int pedido, int estoque, const QString &codigo, const QString &descricao, double qtde) {
        Sql::exec(db, "INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, IDESTOQUE, CODIGOPRODUTO, DESCRICAO, QUANTIDADE) "
                      "VALUES (?, ?, ?, ?, ?, ?)",
                  {id, pedido, estoque, codigo, descricao, qtde});
    };
    // Orders 11, 14 and 15 get no items.
    item(1, 10, 1, "100", "Cartão de visita", 500);
    item(2, 12, 2, "200", "Banner", 2);
    // Its code was edited on the order: the product key still holds.
    item(3, 13, 1, "999", "Cartão de visita", 100);

    // The courier's nickname "Zé" equals the ENTREGADOR stored on orders 12 and 15. The login
    // names below equal the ATENDENTE values on the orders.
    Sql::exec(db, "INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, NOMEFUNCIONARIO, APELIDO, CARGO) VALUES (1, 'José da Silva', 'Zé', 'Entregador')");
    Sql::exec(db, "INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, NOMEFUNCIONARIO, APELIDO, CARGO) VALUES (2, 'Pedro Alves', 'Pedrão', 'Vendedor')");
    Sql::exec(db, "INSERT INTO USERS (USERID, LOGINNAME, FULLNAME) VALUES (101, 'joao', 'João Silva')");
    Sql::exec(db, "INSERT INTO USERS (USERID, LOGINNAME, FULLNAME) VALUES (102, 'maria', 'Maria Lima')");
}

// The small shop opened through the main data module for a whole test case,
// the reports it would show kept in m_mostrados instead of previewed.
class LojaPequenaFixture
{
protected:
    std::unique_ptr<Ambiente> m_amb;
    QList<Report::Document> m_mostrados;

    void abrirLoja()
    {
        // Each call builds a fresh Ambiente, with a new database, a fake prompt and a data module.
        m_amb = std::make_unique<Ambiente>();
        // fecharLoja must clear this global before the module it points at is destroyed.
        dmZUV = &m_amb->dm;
        // Seeds through the data module's own connection rather than a separate fixture
        // connection.
        CriarLojaPequena(m_amb->dm.zcFirebird());
        // Reports are appended to m_mostrados instead of being previewed, and the widget argument
        // is ignored.
        MostrarRelatorio = [this](const Report::Document &d, QWidget *) { m_mostrados << d; };
    }
    void fecharLoja()
    {
        // The global is cleared before the reset so it never points at a destroyed module.
        dmZUV = nullptr;
        m_amb.reset();
    }
    // Before each test: no report shown, no box asked.
    void esquecerMostrados()
    {
        // Only the record of shown boxes is cleared. Scripted answers and the unscripted count are
        // left as they are.
        m_mostrados.clear();
        m_amb->prompt.shown.clear();
    }
};
