/*
 * Builds the large generated shop that the benchmarks run against, plus the shared helpers that
 * time, compare and report them. LargeShop makes a work folder and points the embedded engine's
 * lock folder and ZUV_HOME at it. It then either copies a kept database file or creates a new
 * database and fills it through GenerateShop. GenerateShop attaches directly through the client
 * library, turns off secondary indexes and the cash-balance trigger, runs generated EXECUTE BLOCK
 * statements in chunks, and then turns everything back on. The blocks choose every name, number
 * and option from fixed word lists by hashing the row number with MIX and PICK. For each case,
 * compare fills Timing objects by running the sides in alternating order, and printComparison
 * prints the case and records it for the closing table that printSummary prints.
 */
#include "benchsupport.h"
#include "ground/fbclient.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "ground/zuverror.h"
#include "core/data/livrocaixa.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QSqlError>
#include <algorithm>
#include <cstdio>
#include <ibase.h>

namespace Bench {

namespace {

// Part of the kept file's name: raised with every change of what the generator
// writes, so a kept shop of an older generator is never reused.
constexpr int kGeneratorVersion = 2;

// Entries of the lists handed to the generator: fixed-width slots, so the
// generator picks one with SUBSTRING (see PICK below).
constexpr int kSlot = 24;

// Each entry is cut or padded with spaces to kSlot characters and the results are joined. For
// example, {"Ana", "Maria"} gives "Ana" plus 21 spaces, then "Maria" plus 19 spaces, 48 characters
// in all. PICK divides that length by 24 to count the entries, and TRIM removes the padding. The
// literal 24 in the blocks must stay equal to kSlot. With the blocks' VARCHAR(2000) parameters, a
// list holds at most 83 entries.
QString slotList(const QStringList &entries)
{
    QString out;
    for (const QString &e : entries)
        out += e.left(kSlot).leftJustified(kSlot, QLatin1Char(' '));
    return out;
}

// The list is built once, on the first call. Its order and length decide which name each hashed
// row gets, so editing it changes the data the generator writes.
const QStringList &firstNames()
{
    static const QStringList l = {
        "Ana", "Maria", "José", "João", "Antônio", "Francisco", "Carlos", "Paulo", "Pedro", "Lucas",
        "Luiz", "Marcos", "Luís", "Gabriel", "Rafael", "Daniel", "Marcelo", "Bruno", "Eduardo", "Felipe",
        "Raimundo", "Rodrigo", "Juliana", "Adriana", "Fernanda", "Patrícia", "Aline", "Sandra", "Camila", "Amanda",
        "Bruna", "Jéssica", "Letícia", "Júlia", "Luciana", "Vanessa", "Mariana", "Gabriela", "Vera", "Silvana"};
    return l;
}

// Used both for customers' surnames and for the two names that make up a company name in nameOf.
const QStringList &surnames()
{
    static const QStringList l = {
        "Silva", "Santos", "Oliveira", "Souza", "Rodrigues", "Ferreira", "Alves", "Pereira", "Lima", "Gomes",
        "Costa", "Ribeiro", "Martins", "Carvalho", "Almeida", "Lopes", "Soares", "Fernandes", "Vieira", "Barbosa",
        "Rocha", "Dias", "Nascimento", "Andrade", "Moreira", "Nunes", "Marques", "Machado", "Mendes", "Freitas",
        "Cardoso", "Ramos", "Gonçalves", "Santana", "Teixeira", "Araújo", "Pinto", "Correia", "Cavalcanti", "Monteiro"};
    return l;
}

// Picked by hash for customer addresses and for delivery addresses of orders.
const QStringList &streets()
{
    static const QStringList l = {
        "Rua das Flores", "Avenida Brasil", "Rua XV de Novembro", "Rua Sete de Setembro", "Avenida Paulista",
        "Rua da Consolação", "Rua Augusta", "Avenida Getúlio Vargas", "Rua Tiradentes", "Rua Dom Pedro II",
        "Rua São João", "Avenida Independência", "Rua Marechal Deodoro", "Rua Santos Dumont", "Rua Rui Barbosa",
        "Avenida JK", "Rua Bahia", "Rua Goiás", "Rua Amazonas", "Travessa da Paz"};
    return l;
}

// Picked the same way as the streets, with a hash key of its own.
const QStringList &districts()
{
    static const QStringList l = {
        "Centro", "Jardim América", "Vila Nova", "Boa Vista", "Santa Cruz", "São José", "Jardim Europa",
        "Vila Mariana", "Bela Vista", "Liberdade", "Cidade Nova", "Industrial", "Santo Antônio", "Jardim Paulista",
        "Vila Rica", "Parque das Árvores", "Alto da Boa Vista", "Planalto", "Santa Mônica", "Morumbi"};
    return l;
}

// Cities with their state and area code, in step.
const QStringList &cities()
{
    // Customers pick city, state and area code with the same hash, MIX(I, 12), and orders pick
    // city and state with MIX(I, 66). Entry k of the three lists belongs together, so all three
    // must keep the same length and order.
    static const QStringList l = {
        "São Paulo", "Campinas", "Santos", "Rio de Janeiro", "Niterói", "Belo Horizonte", "Uberlândia", "Curitiba",
        "Londrina", "Porto Alegre", "Florianópolis", "Salvador", "Recife", "Fortaleza", "Goiânia", "Brasília"};
    return l;
}
// In step with cities(): entry k is the state of city k.
const QStringList &states()
{
    static const QStringList l = {"SP", "SP", "SP", "RJ", "RJ", "MG", "MG", "PR", "PR", "RS", "SC", "BA", "PE", "CE", "GO", "DF"};
    return l;
}
// In step with cities(): entry k is the area code of city k. It is used only in customers' phone
// numbers.
const QStringList &areaCodes()
{
    static const QStringList l = {"11", "19", "13", "21", "21", "31", "34", "41", "43", "51", "48", "71", "81", "85", "62", "61"};
    return l;
}

// Picked as ATENDENTE for customers, orders and instalments, and as OPERADOR for cash rows.
const QStringList &attendants()
{
    static const QStringList l = {"ADM", "MARIA", "JOAO", "CARLA", "PEDRO", "BEATRIZ"};
    return l;
}

// stockBlock makes one ESTOQUE row for each entry. Items point at IDESTOQUE = slot + 1 and build
// their product code from MOD(..., 30) + 1. That matches the 30 entries here, so code and stock
// row name the same product only while the list keeps 30 entries.
const QStringList &products()
{
    static const QStringList l = {
        "Cartão de visita", "Panfleto A5", "Banner 90x120", "Adesivo vinil", "Cópia P&B A4", "Cópia colorida A4",
        "Impressão A3", "Encadernação", "Plastificação", "Convite casamento", "Calendário de mesa", "Bloco de notas",
        "Envelope ofício", "Pasta com bolsa", "Carimbo automático", "Crachá PVC", "Lona impressa", "Folder 3 dobras",
        "Etiqueta adesiva", "Papel timbrado", "Talão de pedido", "Cardápio", "Ímã de geladeira", "Camiseta sublimada",
        "Caneca personalizada", "Placa PS", "Faixa em lona", "Wind banner", "Tag de roupa", "Ingresso numerado"};
    return l;
}

// Picked for each item's MATERIAL and each stock row's MATERIAL.
const QStringList &materials()
{
    static const QStringList l = {"Couché 300g", "Couché 150g", "Sulfite 75g", "Offset 90g", "Vinil branco",
                                  "Lona 440g", "PVC 0,76mm", "Kraft 240g"};
    return l;
}

// Picked for each item's FORMATO and each stock row's FORMATO.
const QStringList &formats()
{
    static const QStringList l = {"9x5cm", "A5", "A4", "A3", "90x120cm", "10x15cm", "21x29,7cm", "5x5cm"};
    return l;
}

// Picked for each item's CORES column.
const QStringList &colours()
{
    static const QStringList l = {"4x0", "4x4", "1x0", "1x1"};
    return l;
}

// Picked once per order and copied to its instalments. cashBlock also uses it for the document
// type.
const QStringList &paymentForms()
{
    static const QStringList l = {"Dinheiro", "Cartão de crédito", "Cartão de débito", "PIX", "Boleto", "Cheque"};
    return l;
}

// Orders delivered within the last 40 days pick any of these. Older orders get a fixed mix, and
// 'Cancelado' is set apart from this list.
const QStringList &statuses()
{
    static const QStringList l = {"Registrado", "Processando", "Pendente", "Entregue", "Finalizado"};
    return l;
}

// Picked as the other party of an expense cash row.
const QStringList &suppliers()
{
    static const QStringList l = {"Papelaria Central", "Distribuidora Papel Sul", "Companhia de Energia", "Imobiliária Lar",
                                  "Tintas e Toners Ltda", "Assistência Técnica", "Telefonia Fixa", "Contabilidade Exata"};
    return l;
}

// Picked as the description of an expense cash row.
const QStringList &expenses()
{
    static const QStringList l = {"Compra de papel", "Conta de energia", "Aluguel", "Tinta e toner",
                                  "Manutenção de impressora", "Telefone e internet", "Honorários contábeis", "Material de acabamento"};
    return l;
}

// Routines shared by the generating blocks (Firebird 3 lets a block's routines
// call none of their siblings, so they stay leaves). MIX is a deterministic hash
// of a row number and a purpose; PICK takes one slot of a list.
const char *kRoutines = R"(
DECLARE FUNCTION MIX(X BIGINT, K INTEGER) RETURNS BIGINT AS
BEGIN
  RETURN MOD(MOD(X * 2654435761 + K * 40503, 4294967291) * 1103515245 + 12345, 4294967291);
END
DECLARE FUNCTION PICK(LISTA VARCHAR(2000), H BIGINT) RETURNS VARCHAR(24) AS
BEGIN
  RETURN TRIM(SUBSTRING(LISTA FROM MOD(H, CHAR_LENGTH(LISTA) / 24) * 24 + 1 FOR 24));
END
DECLARE FUNCTION DIGITOS(X BIGINT, N INTEGER) RETURNS VARCHAR(20) AS
BEGIN
  RETURN RIGHT('00000000000000000000' || CAST(X AS VARCHAR(20)), N);
END
)";

// The name of customer ID (a company for one in ten), so orders and cash rows
// name their customer without reading it back. Written as "@NOME(id)@" in the
// blocks' assignments.
QString nameOf(const QString &id)
{
    // Uses the same hash keys as customersBlock: key 11 picks company or person (about one id in
    // ten is a company) and keys 1 to 3 pick the name parts. So for any id C, an order or receipt
    // that writes @NOME(C)@ gets exactly customer C's NOME. LEFT(..., 50) keeps the result within
    // the 50-character NOME.
    return QStringLiteral(
        "IIF(MOD(MIX(%1, 11), 10) = 0, "
        "LEFT(PICK(SOBRENOMES, MIX(%1, 2)) || ' & ' || PICK(SOBRENOMES, MIX(%1, 3)) || ' Gráfica Ltda', 50), "
        "LEFT(PICK(PRENOMES, MIX(%1, 1)) || ' ' || PICK(SOBRENOMES, MIX(%1, 2)) || ' ' || PICK(SOBRENOMES, MIX(%1, 3)), 50))")
        .arg(id);
}

// Expands @NOME(x)@ markers and wraps the body into a complete EXECUTE BLOCK. The shared routines
// come after the block's variables, so every block carries its own copy of MIX, PICK and DIGITOS.
QString block(const char *params, const char *variables, const char *body)
{
    // The lazy capture ends at the first ")@". In "@NOME(1 + MOD(MIX(J, 42), NCLI))@", the ")"
    // after NCLI is followed by another ")", so the capture is "1 + MOD(MIX(J, 42), NCLI)".
    static const QRegularExpression name(QStringLiteral("@NOME\\((.*?)\\)@"));
    QString text = QString::fromUtf8(body);
    // The search starts again from the beginning after each replacement, because the replacement
    // moves every later position. The loop ends because nameOf's output contains no marker.
    for (QRegularExpressionMatch m = name.match(text); m.hasMatch(); m = name.match(text))
        text.replace(m.capturedStart(), m.capturedLength(), nameOf(m.captured(1)));
    return QStringLiteral("EXECUTE BLOCK (%1)\nAS\n%2\n%3\nBEGIN\n%4\nEND")
        .arg(QString::fromUtf8(params), QString::fromUtf8(variables), QString::fromUtf8(kRoutines), text);
}

// Inserts customers LO to HI. N, the total count, spreads DATACADASTRO over ten years. With N =
// 100000, id 50000 gets 50000 * 3650 / 100000 = 1825 days before today, and id N gets today. About
// one customer in five has no cell phone (MOD 5 = 0). CODIGO is the id as text.
QString customersBlock()
{
    return block(
        "LO INTEGER = ?, HI INTEGER = ?, N INTEGER = ?, PRENOMES VARCHAR(2000) = ?, SOBRENOMES VARCHAR(2000) = ?, "
        "RUAS VARCHAR(2000) = ?, BAIRROS VARCHAR(2000) = ?, CIDADES VARCHAR(2000) = ?, UFS VARCHAR(2000) = ?, "
        "DDDS VARCHAR(2000) = ?, ATENDENTES VARCHAR(2000) = ?",
        "DECLARE I BIGINT;\nDECLARE EMPRESA SMALLINT;\nDECLARE DDD VARCHAR(4);\nDECLARE DESDE DATE;\nDECLARE NOME VARCHAR(50);",
        R"(
  I = LO;
  WHILE (I <= HI) DO
  BEGIN
    EMPRESA = IIF(MOD(MIX(I, 11), 10) = 0, 1, 0);
    DDD = PICK(DDDS, MIX(I, 12));
    NOME = @NOME(I)@;
    DESDE = DATEADD(-CAST((N - I) * 3650 / N AS INTEGER) DAY TO CURRENT_DATE);
    INSERT INTO CADASTRO (IDCADASTRO, NOME, CONTATO, CODIGO, DATACADASTRO, TIPOPESSOA, CPF_CNPJ, TELEFONE, CELULAR,
        CEP, ENDERECO, ENDNUMERO, BAIRRO, CIDADE, UF, EMAIL, ENVIAREMAIL, DATANASCIMENTO, LIMITECREDITO,
        SITUACAO, DATAALTERACAO, ATENDENTE, SALDO, GID, SINCRONIZADO)
    VALUES (:I, :NOME,
        IIF(:EMPRESA = 1, PICK(:PRENOMES, MIX(:I, 13)), NULL),
        CAST(:I AS VARCHAR(8)), :DESDE,
        IIF(:EMPRESA = 1, 'Jurídica', 'Física'),
        IIF(:EMPRESA = 1,
            DIGITOS(MIX(:I, 14), 2) || '.' || DIGITOS(MIX(:I, 15), 3) || '.' || DIGITOS(MIX(:I, 16), 3) || '/0001-' || DIGITOS(MIX(:I, 17), 2),
            DIGITOS(MIX(:I, 14), 3) || '.' || DIGITOS(MIX(:I, 15), 3) || '.' || DIGITOS(MIX(:I, 16), 3) || '-' || DIGITOS(MIX(:I, 17), 2)),
        '(' || :DDD || ') 3' || DIGITOS(MIX(:I, 18), 3) || '-' || DIGITOS(MIX(:I, 19), 4),
        IIF(MOD(MIX(:I, 20), 5) = 0, NULL, '(' || :DDD || ') 9' || DIGITOS(MIX(:I, 21), 4) || '-' || DIGITOS(MIX(:I, 22), 4)),
        DIGITOS(MIX(:I, 23), 5) || '-' || DIGITOS(MIX(:I, 24), 3),
        PICK(:RUAS, MIX(:I, 25)), CAST(1 + MOD(MIX(:I, 26), 3000) AS VARCHAR(10)),
        PICK(:BAIRROS, MIX(:I, 27)), PICK(:CIDADES, MIX(:I, 12)), PICK(:UFS, MIX(:I, 12)),
        IIF(MOD(MIX(:I, 28), 3) = 0, NULL, 'cliente' || :I || '@exemplo.com.br'),
        IIF(MOD(MIX(:I, 29), 3) = 0, 'True', 'False'),
        IIF(:EMPRESA = 1, NULL, DATEADD(-(6570 + MOD(MIX(:I, 30), 18250)) DAY TO CURRENT_DATE)),
        DECODE(MOD(MIX(:I, 31), 4), 0, 0, 1, 300, 2, 500, 1000),
        IIF(MOD(MIX(:I, 32), 50) = 0, 'Bloqueado', 'Ativo'),
        :DESDE, PICK(:ATENDENTES, MIX(:I, 33)), 0, UUID_TO_CHAR(GEN_UUID()), 0);
    I = I + 1;
  END)");
}

// Inserts orders LO to HI with their items and instalments. PEDIDOS is written last, once the
// totals and paid count are known. One order in ten is a counter sale with no customer, and its
// recipient is named after the id NCLI + I, which no CADASTRO row has. The order date spreads the
// ids over 1825 days. Delivery falls 1 to 10 days later, except for counter sales, which are
// delivered the same day.
QString ordersBlock()
{
    // Each item hashes H = I * 8 + K. An order has at most 1 + 4 + 1 = 6 items, so the H values of
    // one order never overlap those of the next. Instalments fall due every 30 days from delivery,
    // and one with a past due date counts as paid unless its hash hits the 1-in-12 case.
    return block(
        "LO INTEGER = ?, HI INTEGER = ?, NPED INTEGER = ?, NCLI INTEGER = ?, PRENOMES VARCHAR(2000) = ?, "
        "SOBRENOMES VARCHAR(2000) = ?, PRODUTOS VARCHAR(2000) = ?, MATERIAIS VARCHAR(2000) = ?, "
        "FORMATOS VARCHAR(2000) = ?, CORES VARCHAR(2000) = ?, FORMAS VARCHAR(2000) = ?, ATENDENTES VARCHAR(2000) = ?, "
        "SITUACOES VARCHAR(2000) = ?, RUAS VARCHAR(2000) = ?, BAIRROS VARCHAR(2000) = ?, CIDADES VARCHAR(2000) = ?, "
        "UFS VARCHAR(2000) = ?",
        R"(DECLARE I BIGINT;
DECLARE C INTEGER;
DECLARE AVULSO SMALLINT;
DECLARE ORCAMENTO SMALLINT;
DECLARE ENTREGAR SMALLINT;
DECLARE D DATE;
DECLARE IDADE INTEGER;
DECLARE ENTREGA DATE;
DECLARE NITENS INTEGER;
DECLARE NP INTEGER;
DECLARE PAGAS INTEGER;
DECLARE K INTEGER;
DECLARE H BIGINT;
DECLARE VU DOUBLE PRECISION;
DECLARE QT DOUBLE PRECISION;
DECLARE BRUTO DOUBLE PRECISION;
DECLARE DESCONTO DOUBLE PRECISION;
DECLARE TOTAL DOUBLE PRECISION;
DECLARE PARCELA DOUBLE PRECISION;
DECLARE VALORPAGO DOUBLE PRECISION;
DECLARE STATUS VARCHAR(25);
DECLARE RECEBIDO VARCHAR(5);
DECLARE PAGO VARCHAR(5);
DECLARE DESCR VARCHAR(50);
DECLARE PRIMEIRA VARCHAR(50);
DECLARE FORMA VARCHAR(25);
DECLARE ATENDENTE VARCHAR(20);
DECLARE DESTINO VARCHAR(50);
DECLARE VENC DATE;)",
        R"(
  I = LO;
  WHILE (I <= HI) DO
  BEGIN
    AVULSO = IIF(MOD(MIX(I, 41), 10) = 0, 1, 0);
    C = IIF(AVULSO = 1, NULL, 1 + MOD(MIX(I, 42), NCLI));
    DESTINO = IIF(AVULSO = 1, @NOME(NCLI + I)@, @NOME(C)@);
    ORCAMENTO = IIF(AVULSO = 0 AND MOD(MIX(I, 43), 12) = 0, 1, 0);
    ENTREGAR = IIF(AVULSO = 0 AND MOD(MIX(I, 44), 10) < 3, 1, 0);
    IDADE = CAST((NPED - I) * 1825 / NPED AS INTEGER);
    D = DATEADD(-IDADE DAY TO CURRENT_DATE);
    ENTREGA = IIF(AVULSO = 1, D, DATEADD(1 + MOD(MIX(I, 45), 10) DAY TO D));
    IF (AVULSO = 1) THEN STATUS = 'Finalizado';
    ELSE IF (MOD(MIX(I, 46), 25) = 0) THEN STATUS = 'Cancelado';
    ELSE IF (ORCAMENTO = 1) THEN STATUS = 'Registrado';
    -- Older work is mostly closed; a few orders stay in process or pending for good.
    ELSE IF (IDADE > 40) THEN
      STATUS = DECODE(MOD(MIX(I, 47), 100), 0, 'Processando', 1, 'Processando', 2, 'Processando', 3, 'Pendente',
                      IIF(MOD(MIX(I, 47), 10) = 5, 'Entregue', 'Finalizado'));
    ELSE STATUS = PICK(SITUACOES, MIX(I, 47));
    RECEBIDO = IIF(STATUS = 'Finalizado', 'True', 'False');
    FORMA = PICK(FORMAS, MIX(I, 48));
    ATENDENTE = PICK(ATENDENTES, MIX(I, 49));

    -- Items: about three per order, fewer at the counter.
    NITENS = IIF(AVULSO = 1, 1 + MOD(MIX(I, 50), 3), 1 + MOD(MIX(I, 50), 5) + IIF(MOD(MIX(I, 51), 9) = 0, 1, 0));
    BRUTO = 0;
    K = 1;
    WHILE (K <= NITENS) DO
    BEGIN
      H = I * 8 + K;
      DESCR = PICK(PRODUTOS, MIX(H, 52));
      IF (K = 1) THEN PRIMEIRA = DESCR;
      VU = CAST(1 + MOD(MIX(H, 53), 4000) AS DOUBLE PRECISION) / 100;
      QT = DECODE(MOD(MIX(H, 54), 5), 0, 1, 1, 2, 2, 10, 3, 100, 500);
      INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, IDESTOQUE, CODIGOPRODUTO, DESCRICAO, UNIDADE, VALORUNITARIO, QUANTIDADE, QUANTVIAS,
          DATACADASTRO, DATAENTREGA, FRENTE, VERSO, MATERIAL, FORMATO, CORES, TIRAGEM, SITUACAO)
      VALUES (GEN_ID(ITENSPEDIDO_IDITEM_GEN, 1), :I, MOD(MIX(:H, 52), CHAR_LENGTH(:PRODUTOS) / 24) + 1,
          'P' || DIGITOS(MOD(MIX(:H, 52), 30) + 1, 4), :DESCR, 'UN', :VU, :QT, 1,
          :D, :ENTREGA, 'True', IIF(MOD(MIX(:H, 55), 2) = 0, 'True', 'False'), PICK(:MATERIAIS, MIX(:H, 56)),
          PICK(:FORMATOS, MIX(:H, 57)), PICK(:CORES, MIX(:H, 58)), CAST(:QT AS INTEGER),
          IIF(:STATUS IN ('Finalizado', 'Entregue'), 'Entregue', 'Em produção'));
      BRUTO = BRUTO + VU * QT;
      K = K + 1;
    END
    DESCONTO = IIF(MOD(MIX(I, 59), 8) = 0, ROUND(BRUTO * 0.05, 2), 0);
    TOTAL = BRUTO - DESCONTO;

    -- Instalments on part of the orders; those due in the past are mostly paid.
    NP = IIF(AVULSO = 1 OR ORCAMENTO = 1, 0, DECODE(MOD(MIX(I, 60), 4), 0, 0, 1, 1, 2, 2, 3));
    PARCELA = IIF(NP > 0, ROUND(TOTAL / NULLIF(NP, 0), 2), 0);
    PAGAS = 0;
    VALORPAGO = 0;
    K = 1;
    WHILE (K <= NP) DO
    BEGIN
      VENC = DATEADD(30 * (K - 1) DAY TO ENTREGA);
      PAGO = IIF(STATUS <> 'Cancelado' AND VENC < CURRENT_DATE AND MOD(MIX(I * 8 + K, 61), 12) <> 0, 'True', 'False');
      INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, PARCELA, NUMERODOCTO, DATAVENCTO, DATAPAGTO, VALOR, VALORDESCONTO,
          VALORACRESCIMO, VALORTOTAL, VALORPAGO, RECEBIDO, DESATIVADO, LANCADOCAIXA, FORMAPAGAMENTO, ATENDENTE,
          IMPRESSO, GID, TIPOPAGTO)
      VALUES (GEN_ID(PAGTOS_IDPAGTO_GEN, 1), :I, :K, DIGITOS(:K, 2) || '/' || DIGITOS(:NP, 2), :VENC,
          IIF(:PAGO = 'True', :VENC, NULL), :PARCELA, 0, 0, :PARCELA, IIF(:PAGO = 'True', :PARCELA, 0), :PAGO, 'False',
          :PAGO, :FORMA, :ATENDENTE, 'False', UUID_TO_CHAR(GEN_UUID()), IIF(:NP > 1, 'Parcelado', 'À vista'));
      IF (PAGO = 'True') THEN
      BEGIN
        PAGAS = PAGAS + 1;
        VALORPAGO = VALORPAGO + PARCELA;
      END
      K = K + 1;
    END
    IF (NP > 0) THEN RECEBIDO = IIF(PAGAS = NP, 'True', 'False');
    ELSE IF (RECEBIDO = 'True') THEN VALORPAGO = TOTAL;

    INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DESCRICAOPEDIDO, DATAPEDIDO, DATAALTERACAO, VALORPEDIDO,
        VALORMATERIAL, VALORACRESCIMO, VALORDESCONTO, VALORTOTAL, VALORPAGO, SALDO, QUANTIDADEITENS, TIPOPAGTO,
        FORMAPAGAMENTO, PRAZOPAGTO, VALORPARCELA, QUANTPARCELAS, PARCELASPAGAS, DATACOBRANCA, DATAPAGTO, FATURADO,
        RECEBIDO, LANCADOCAIXA, STATUS, SITUACAO, DATAENTREGA, HORAENTREGA, AUTORIZADO, IMPRESSO, ATENDENTE, RETIRAR,
        ENTREGAENDERECO, ENTREGAENDNUMERO, ENTREGABAIRRO, ENTREGACIDADE, ENTREGAUF, TELEFONECONTATO, DESTINATARIO,
        GID, SINCRONIZADO)
    VALUES (:I, :C, IIF(:AVULSO = 1, 'AVULSO', IIF(:ORCAMENTO = 1, 'ORÇAMENTO', 'PEDIDO')), :PRIMEIRA, :D, :D, :BRUTO,
        0, 0, :DESCONTO, :TOTAL, :VALORPAGO, :TOTAL - :VALORPAGO, :NITENS, IIF(:NP > 1, 'Parcelado', 'À vista'),
        :FORMA, IIF(:NP > 1, 30, 0), :PARCELA, IIF(:NP > 0, :NP, 1), :PAGAS, :ENTREGA,
        IIF(:RECEBIDO = 'True', :ENTREGA, NULL), 'False', :RECEBIDO, :RECEBIDO, :STATUS,
        'Pedido registrado com sucesso no sistema', :ENTREGA,
        DATEADD(MOD(MIX(:I, 62), 20) * 30 MINUTE TO TIME '08:00:00'), 'True', 'False', :ATENDENTE,
        IIF(:ENTREGAR = 1, 'False', 'True'),
        IIF(:ENTREGAR = 1, PICK(:RUAS, MIX(:I, 63)), NULL),
        IIF(:ENTREGAR = 1, CAST(1 + MOD(MIX(:I, 64), 3000) AS VARCHAR(10)), NULL),
        IIF(:ENTREGAR = 1, PICK(:BAIRROS, MIX(:I, 65)), NULL),
        IIF(:ENTREGAR = 1, PICK(:CIDADES, MIX(:I, 66)), NULL),
        IIF(:ENTREGAR = 1, PICK(:UFS, MIX(:I, 66)), NULL),
        '(11) 9' || DIGITOS(MIX(:I, 67), 4) || '-' || DIGITOS(MIX(:I, 68), 4),
        :DESTINO, UUID_TO_CHAR(GEN_UUID()), 0);
    I = I + 1;
  END)");
}

// The products the items name, one stock row each (IDESTOQUE = slot + 1).
QString stockBlock()
{
    return block(
        "PRODUTOS VARCHAR(2000) = ?, MATERIAIS VARCHAR(2000) = ?, FORMATOS VARCHAR(2000) = ?",
        "DECLARE I INTEGER;\nDECLARE N INTEGER;",
        R"(
  N = CHAR_LENGTH(PRODUTOS) / 24;
  I = 0;
  WHILE (I < N) DO
  BEGIN
    INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO, QUANTESTOQUE, ESTOQUEMINIMO, UNIDADEVENDA, VALORCUSTONF,
        VALORVENDA, CATEGORIA, BAIXAR, MATERIAL, FORMATO, TIPO, DATAALTERACAO)
    VALUES (:I + 1, 'P' || DIGITOS(:I + 1, 4), PICK(:PRODUTOS, :I), 1000 + MOD(MIX(:I, 91), 5000), 100, 'UN',
        CAST(1 + MOD(MIX(:I, 92), 2000) AS DOUBLE PRECISION) / 100, CAST(1 + MOD(MIX(:I, 93), 4000) AS DOUBLE PRECISION) / 100,
        'Gráfica', 'False', PICK(:MATERIAIS, MIX(:I, 94)), PICK(:FORMATOS, MIX(:I, 95)), 'Produto', CURRENT_DATE);
    I = I + 1;
  END)");
}

QString cashBlock()
{
    // Seven rows in ten are receipts of order J = 1 + (I - 1) * NPED / NCAIXA, so receipts follow
    // the orders in date order. For example, with NPED 200 and NCAIXA 100, row 51 receives order
    // 101. Hash keys 41 and 42 repeat ordersBlock's keys, so the receipt names the same party as
    // the order. The time falls between 28800 and 64799 seconds after midnight.
    return block(
        "LO INTEGER = ?, HI INTEGER = ?, NCAIXA INTEGER = ?, NPED INTEGER = ?, NCLI INTEGER = ?, PRENOMES VARCHAR(2000) = ?, "
        "SOBRENOMES VARCHAR(2000) = ?, FORNECEDORES VARCHAR(2000) = ?, DESPESAS VARCHAR(2000) = ?, "
        "FORMAS VARCHAR(2000) = ?, ATENDENTES VARCHAR(2000) = ?",
        "DECLARE I BIGINT;\nDECLARE J BIGINT;\nDECLARE D DATE;\nDECLARE AVULSO SMALLINT;\nDECLARE QUANDO TIMESTAMP;\nDECLARE QUEM VARCHAR(50);",
        R"(
  I = LO;
  WHILE (I <= HI) DO
  BEGIN
    D = DATEADD(-CAST((NCAIXA - I) * 1825 / NCAIXA AS INTEGER) DAY TO CURRENT_DATE);
    QUANDO = DATEADD(28800 + MOD(MIX(I, 71), 36000) SECOND TO CAST(D AS TIMESTAMP));
    IF (MOD(MIX(I, 72), 10) < 7) THEN
    BEGIN
      -- A receipt of the order of about the same day.
      J = 1 + (I - 1) * NPED / NCAIXA;
      AVULSO = IIF(MOD(MIX(J, 41), 10) = 0, 1, 0);
      QUEM = IIF(AVULSO = 1, @NOME(NCLI + J)@, @NOME(1 + MOD(MIX(J, 42), NCLI))@);
      INSERT INTO CAIXA (IDCAIXA, DATALANCAMENTO, DATAVENCIMENTO, DATAHORALANCAMENTO, CLIENTEFORNECEDOR, NUMPARCELA,
          NUMDOCTO, TIPODOCTO, CATEGORIA, HISTORICO, TIPOLANCAMENTO, VALORCREDITO, SITUACAO, ESTORNADO, OPERADOR)
      VALUES (:I, :D, :D, :QUANDO,
          :QUEM,
          '1/1', CAST(:J AS VARCHAR(15)), PICK(:FORMAS, MIX(:I, 73)), 'Vendas',
          IIF(:AVULSO = 1, 'Recebimento de pedido avulso ', 'Recebimento de pedido ') || :J, 'C',
          CAST(1 + MOD(MIX(:I, 74), 200000) AS DOUBLE PRECISION) / 100, 'Pago',
          IIF(MOD(MIX(:I, 75), 100) = 0, 'True', 'False'), PICK(:ATENDENTES, MIX(:I, 76)));
    END
    ELSE
      INSERT INTO CAIXA (IDCAIXA, DATALANCAMENTO, DATAVENCIMENTO, DATAHORALANCAMENTO, CLIENTEFORNECEDOR, NUMPARCELA,
          NUMDOCTO, TIPODOCTO, CATEGORIA, HISTORICO, TIPOLANCAMENTO, VALORDEBITO, SITUACAO, ESTORNADO, OPERADOR)
      VALUES (:I, :D, DATEADD(MOD(MIX(:I, 77), 30) DAY TO :D), :QUANDO, PICK(:FORNECEDORES, MIX(:I, 78)), '1/1',
          DIGITOS(MIX(:I, 79), 6), PICK(:FORMAS, MIX(:I, 73)), 'Despesas', PICK(:DESPESAS, MIX(:I, 80)), 'D',
          CAST(1 + MOD(MIX(:I, 74), 500000) AS DOUBLE PRECISION) / 100, 'Pago', 'False', PICK(:ATENDENTES, MIX(:I, 76)));
    I = I + 1;
  END)");
}

// An attachment through the client library itself. The generator needs it for
// two things the Qt driver cannot do: PSQL blocks whose ":NAME" variables the
// driver would take for placeholders, and the forced-writes switch.
class DirectAttachment
{
public:
    // The parameter buffer is a version byte followed by tag, length, value entries. Text values
    // carry a one-byte length, so each must stay under 256 bytes. Numbers are written as four
    // bytes, lowest byte first.
    DirectAttachment(const QString &path, bool forcedWrites, int pageBuffers = 0)
    {
        QByteArray dpb;
        dpb += char(isc_dpb_version1);
        auto addText = [&](char tag, const QByteArray &v) {
            dpb += tag;
            dpb += char(v.size());
            dpb += v;
        };
        auto addNumber = [&](char tag, quint32 v) {
            dpb += tag;
            dpb += char(4);
            for (int i = 0; i < 4; ++i)
                dpb += char((v >> (8 * i)) & 0xff);
        };
        addText(isc_dpb_user_name, "SYSDBA");
        addText(isc_dpb_lc_ctype, "UTF8");
        // Passing 0 turns forced writes off for the database. This is what lets the load defer its
        // writes.
        addNumber(isc_dpb_force_write, forcedWrites ? 1 : 0);
        // A larger page cache for this attachment only. 0 keeps the engine's own setting.
        if (pageBuffers > 0)
            addNumber(isc_dpb_num_buffers, quint32(pageBuffers));
        const QByteArray file = QFile::encodeName(path);
        // When this throws, the object is never fully built and the destructor does not run.
        if (isc_attach_database(m_status, 0, file.constData(), &m_db, short(dpb.size()), dpb.constData()))
            throw DbError(Fb::textoStatus(m_status));
    }
    // The status of the detach is not checked. A failure here is silent.
    ~DirectAttachment()
    {
        if (m_db)
            isc_detach_database(m_status, &m_db);
    }
    // Two copies would both detach the same handle.
    DirectAttachment(const DirectAttachment &) = delete;
    DirectAttachment &operator=(const DirectAttachment &) = delete;

    // Runs one statement in a transaction of its own. Parameters are bound:
    // integers as BIGINT, anything else as UTF-8 text.
    void execute(const QString &sql, const QVariantList &params = {})
    {
        const int n = int(params.size());
        // At least one slot is allocated, so the pointer stays valid even for a statement with no
        // parameters.
        std::vector<char> area(XSQLDA_LENGTH(std::max(n, 1)), 0);
        auto *in = reinterpret_cast<XSQLDA *>(area.data());
        in->version = SQLDA_VERSION1;
        in->sqln = in->sqld = short(n);
        // The bound values live in these vectors until the call returns, because sqldata points
        // into them. Both vectors are sized before any pointer is taken, so no reallocation can
        // move them.
        std::vector<ISC_INT64> numbers(n);
        std::vector<QByteArray> texts(n);
        for (int i = 0; i < n; ++i) {
            XSQLVAR &v = in->sqlvar[i];
            const int type = params[i].typeId();
            // Only Int and LongLong are sent as numbers. A double, date or null variant goes
            // through toString() as text.
            if (type == QMetaType::Int || type == QMetaType::LongLong) {
                numbers[i] = params[i].toLongLong();
                v.sqltype = SQL_INT64;
                v.sqllen = sizeof(ISC_INT64);
                v.sqldata = reinterpret_cast<char *>(&numbers[i]);
            } else {
                texts[i] = params[i].toString().toUtf8();
                v.sqltype = SQL_TEXT;
                v.sqlsubtype = 4;   // UTF8
                v.sqllen = short(texts[i].size());
                v.sqldata = texts[i].data();
            }
        }
        // Each call runs in a transaction of its own, so every generator chunk is committed apart
        // from the others.
        isc_tr_handle tr = 0;
        if (isc_start_transaction(m_status, &tr, 1, &m_db, 0, nullptr))
            throw DbError(Fb::textoStatus(m_status));
        const QByteArray text = sql.toUtf8();
        // Dialect 3. The descriptor is passed only when there are parameters.
        if (isc_dsql_execute_immediate(m_status, &m_db, &tr, 0, text.constData(), SQL_DIALECT_V6, n ? in : nullptr)) {
            // The message is read before the rollback, and the rollback writes to a status array
            // of its own, so the error reported is the statement's error.
            const QString message = Fb::textoStatus(m_status);
            ISC_STATUS_ARRAY ignored;
            isc_rollback_transaction(ignored, &tr);
            throw DbError(message, sql);
        }
        // A failure to commit also throws, carrying the statement's text.
        if (isc_commit_transaction(m_status, &tr))
            throw DbError(Fb::textoStatus(m_status), sql);
    }

private:
    ISC_STATUS_ARRAY m_status{};
    isc_db_handle m_db = 0;
};

template <class F>
void inChunks(int total, int chunk, const QString &what, const LargeShop::Progress &progress, F run)
{
    // Ids run from 1 and the last chunk is cut short by min. With total 100000 and chunk 25000,
    // the calls are (1, 25000), (25001, 50000), and so on up to (75001, 100000). A total of 0 runs
    // nothing.
    for (int lo = 1; lo <= total; lo += chunk) {
        const int hi = std::min(total, lo + chunk - 1);
        run(lo, hi);
        // Progress is reported after each chunk, as the last id written over the total.
        if (progress)
            progress(QStringLiteral("%1 %2/%3").arg(what).arg(hi).arg(total));
    }
}

// Secondary indexes of the tables the generator fills (not the keys).
QStringList secondaryIndexes(const QSqlDatabase &db)
{
    // Only indexes that are active now and back no constraint are listed, so the load turns these
    // off and later back on and leaves already inactive indexes untouched.
    QStringList out;
    const auto rows = Sql::rows(db, QStringLiteral(
        "SELECT TRIM(i.RDB$INDEX_NAME) FROM RDB$INDICES i "
        "WHERE i.RDB$RELATION_NAME IN ('CADASTRO', 'PEDIDOS', 'ITENSPEDIDO', 'PAGTOS', 'CAIXA') "
        "AND COALESCE(i.RDB$INDEX_INACTIVE, 0) = 0 "
        "AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS c WHERE c.RDB$INDEX_NAME = i.RDB$INDEX_NAME)"));
    for (const auto &r : rows)
        out << r[0].toString();
    return out;
}

QStringList keyIndexes(const QSqlDatabase &db)
{
    QStringList out;
    // The indexes behind keys and other constraints stay active during the load. They only get
    // fresh statistics afterwards.
    const auto rows = Sql::rows(db, QStringLiteral(
        "SELECT TRIM(c.RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS c "
        "WHERE c.RDB$RELATION_NAME IN ('CADASTRO', 'PEDIDOS', 'ITENSPEDIDO', 'PAGTOS', 'CAIXA') "
        "AND c.RDB$INDEX_NAME IS NOT NULL"));
    for (const auto &r : rows)
        out << r[0].toString();
    return out;
}

// Names come from the catalog; quoting keeps them names whatever they hold.
QString quotedName(const QString &name)
{
    // Embedded quotes are doubled: the name a"b becomes "a""b". The catalog names come back
    // trimmed, so the quoted name matches exactly.
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace

// --- sizes -------------------------------------------------------------------

ShopSize ShopSize::atScale(double scale)
{
    // Each default size is scaled and rounded half up, with a floor of 10. Scale 0.5 on 100000
    // customers gives 50000, and scale 0.0001 gives 10 rather than 0.
    ShopSize s;
    auto scaled = [scale](int n) { return std::max(10, int(n * scale + 0.5)); };
    s.customers = scaled(s.customers);
    s.orders = scaled(s.orders);
    s.cashRows = scaled(s.cashRows);
    return s;
}

QString ShopCounts::text() const
{
    // The counts are the ones read from the database, so a reused file reports what it actually
    // holds.
    return QStringLiteral("%1 customers, %2 orders (%3 counter sales), %4 items, %5 instalments, %6 cash rows")
        .arg(customers).arg(orders).arg(counterSales).arg(items).arg(instalments).arg(cashRows);
}

// --- generation ----------------------------------------------------------------

void GenerateShop(const ConexaoFirebird &conexao, const ShopSize &size, const LargeShop::Progress &progress)
{
    QStringList secondary, keys;
    const QString name = QStringLiteral("bench-generate");
    {
        // The index lists are read through a short Qt connection, which is removed before the
        // direct attachment starts loading.
        QSqlDatabase db = AbrirConexaoFirebird(name, conexao);
        secondary = secondaryIndexes(db);
        keys = keyIndexes(db);
    }
    RemoverConexaoFirebird(name);

    {
        // Loading without the secondary indexes and then building them is much
        // faster than keeping them up to date row by row; writes are deferred
        // while loading only.
        DirectAttachment fb(conexao.database, false, 32768);
        // Each listed index stays inactive while the rows go in and is rebuilt in one pass further
        // down.
        for (const QString &index : std::as_const(secondary))
            fb.execute(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(quotedName(index)));
        // With the trigger off, cash inserts do not touch CAIXASALDO row by row. The table is
        // filled once from the sums below.
        fb.execute(QStringLiteral("ALTER TRIGGER AIUD_CAIXA_SALDO INACTIVE"));

        // Stock comes first, and customers come before orders: an order's customer id lies in 1 to
        // NCLI, and an item's stock id in 1 to the product count.
        fb.execute(stockBlock(), {slotList(products()), slotList(materials()), slotList(formats())});
        inChunks(size.customers, 25000, QStringLiteral("customers"), progress, [&](int lo, int hi) {
            fb.execute(customersBlock(), {lo, hi, size.customers, slotList(firstNames()), slotList(surnames()),
                                          slotList(streets()), slotList(districts()), slotList(cities()), slotList(states()),
                                          slotList(areaCodes()), slotList(attendants())});
        });
        // Order chunks are smaller than the other tables' chunks because each order also writes
        // its items and instalments.
        inChunks(size.orders, 20000, QStringLiteral("orders"), progress, [&](int lo, int hi) {
            fb.execute(ordersBlock(), {lo, hi, size.orders, size.customers, slotList(firstNames()), slotList(surnames()),
                                       slotList(products()), slotList(materials()), slotList(formats()), slotList(colours()),
                                       slotList(paymentForms()), slotList(attendants()), slotList(statuses()), slotList(streets()),
                                       slotList(districts()), slotList(cities()), slotList(states())});
        });
        inChunks(size.cashRows, 50000, QStringLiteral("cash rows"), progress, [&](int lo, int hi) {
            fb.execute(cashBlock(), {lo, hi, size.cashRows, size.orders, size.customers, slotList(firstNames()),
                                     slotList(surnames()), slotList(suppliers()), slotList(expenses()), slotList(paymentForms()),
                                     slotList(attendants())});
        });

        // The kept balance as an upgraded shop has it: one row a day, written
        // once from the rows instead of one per cash row by the trigger.
        fb.execute(QStringLiteral("INSERT INTO CAIXASALDO (DIA, CREDITO, DEBITO) ") + LivroCaixa::SomasPorDia());
        // The trigger is switched back on only after CAIXASALDO holds the daily sums, so later
        // cash writes keep it up to date.
        fb.execute(QStringLiteral("ALTER TRIGGER AIUD_CAIXA_SALDO ACTIVE"));

        // Keys given here by number: their generators continue after them.
        fb.execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE N BIGINT; BEGIN "
            "SELECT COALESCE(MAX(IDESTOQUE), 0) FROM ESTOQUE INTO N; N = GEN_ID(ESTOQUE_IDESTOQUE_GEN, N - GEN_ID(ESTOQUE_IDESTOQUE_GEN, 0)); "
            "SELECT COALESCE(MAX(IDCADASTRO), 0) FROM CADASTRO INTO N; N = GEN_ID(CADASTRO_IDCADASTRO_GEN, N - GEN_ID(CADASTRO_IDCADASTRO_GEN, 0)); "
            "SELECT COALESCE(MAX(IDPEDIDO), 0) FROM PEDIDOS INTO N; N = GEN_ID(PEDIDOS_IDPEDIDO_GEN, N - GEN_ID(PEDIDOS_IDPEDIDO_GEN, 0)); "
            "SELECT COALESCE(MAX(IDCAIXA), 0) FROM CAIXA INTO N; N = GEN_ID(CAIXA_IDCAIXA_GEN, N - GEN_ID(CAIXA_IDCAIXA_GEN, 0)); "
            "END"));

        // Reactivating the indexes below is the slow step that follows.
        if (progress)
            progress(QStringLiteral("building indexes"));
        // Making an index active again builds it over all the loaded rows.
        for (const QString &index : std::as_const(secondary))
            fb.execute(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(quotedName(index)));
        // The key indexes were built while the tables were empty or small, so their selectivity is
        // recomputed for the optimizer.
        for (const QString &index : std::as_const(keys))
            fb.execute(QStringLiteral("SET STATISTICS INDEX %1").arg(quotedName(index)));
        // Runs after all orders exist. A customer without orders gets NULL.
        fb.execute(QStringLiteral("UPDATE CADASTRO c SET ULTIMACOMPRA = "
                                  "(SELECT MAX(p.DATAPEDIDO) FROM PEDIDOS p WHERE p.IDCADASTRO = c.IDCADASTRO)"));
    }
    // The shop runs with the engine's default, synchronous writes.
    DirectAttachment forced(conexao.database, true);
}

// --- the shop --------------------------------------------------------------------

LargeShop::LargeShop(const ShopSize &size, const QString &keepFolder, const QString &workParent, const Progress &progress)
    : m_size(size)
{
    // With no --work folder, the work copy goes under the system temporary folder.
    const QString parent = workParent.isEmpty() ? QDir::tempPath() : QDir(workParent).absolutePath();
    QDir().mkpath(parent);
    // The folder and the database copy in it are removed when m_dir is destroyed.
    m_dir = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/zuv-bench-XXXXXX"));
    if (!m_dir->isValid())
        throw ZuvError(QStringLiteral("no temporary folder"));
    // The embedded engine reads this once, when it starts in the process.
    QDir().mkpath(folder() + QStringLiteral("lock"));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder() + QStringLiteral("lock")));
    // qgetenv gives a null array when the variable is unset. The destructor uses that to unset it
    // rather than set it empty.
    m_oldHome = qgetenv("ZUV_HOME");
    qputenv("ZUV_HOME", QFile::encodeName(m_dir->path()));
    m_conexao.database = folder() + QStringLiteral("zuv.fdb");

    QElapsedTimer t;
    t.start();
    // Empty when no keep folder is given. Then the shop is generated every time and not kept.
    const QString kept = templatePath(keepFolder);
    if (!kept.isEmpty() && QFileInfo::exists(kept)) {
        if (progress)
            progress(QStringLiteral("copying %1").arg(kept));
        // The temporary folder is new, so the target does not exist yet and the copy can only fail
        // on the source or the disk.
        if (!QFile::copy(kept, m_conexao.database))
            throw ZuvError(QStringLiteral("cannot copy %1").arg(kept));
        // The copy's permissions become owner read and write, so the engine can open and change
        // the work copy.
        QFile::setPermissions(m_conexao.database, QFile::ReadOwner | QFile::WriteOwner);
        m_reused = true;
    } else {
        // A new empty database with the program's schema, which GenerateShop then fills.
        CriarBancoNovo(m_conexao);
        GenerateShop(m_conexao, m_size, progress);
        if (!kept.isEmpty()) {
            QDir().mkpath(QFileInfo(kept).absolutePath());
            // The copy is written under a ".part" name and renamed only once complete. An
            // interrupted copy never has the kept name, so a later run never reuses it.
            const QString partial = kept + QStringLiteral(".part");
            QFile::remove(partial);
            if (!QFile::copy(m_conexao.database, partial) || !QFile::rename(partial, kept))
                throw ZuvError(QStringLiteral("cannot keep the database in %1").arg(kept));
        }
    }
    // Covers the copy, or the generation plus keeping the file. The reopening of connections is
    // not included.
    m_preparationSeconds = t.elapsed() / 1000.0;
}

LargeShop::~LargeShop()
{
    // Only connections opened through connection() are removed.
    for (const QString &name : std::as_const(m_connections))
        RemoverConexaoFirebird(name);
    if (m_oldHome.isNull())
        qunsetenv("ZUV_HOME");
    else
        qputenv("ZUV_HOME", m_oldHome);
}

QString LargeShop::folder() const
{
    // Ends with a slash, so callers append file names directly.
    return m_dir->path() + QLatin1Char('/');
}

QString LargeShop::templatePath(const QString &keepFolder) const
{
    if (keepFolder.isEmpty())
        return QString();
    // The generator version and all three sizes are in the name, so a different scale or a newer
    // generator never picks up an unmatching file, for example shop-v2-100000-<orders>-<cash
    // rows>.fdb.
    return QDir(keepFolder).absoluteFilePath(QStringLiteral("shop-v%1-%2-%3-%4.fdb")
                                                 .arg(kGeneratorVersion).arg(m_size.customers).arg(m_size.orders).arg(m_size.cashRows));
}

QSqlDatabase LargeShop::connection(const QString &name)
{
    // An open connection with this name is returned as it is. A closed one is opened again through
    // AbrirConexaoFirebird.
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
    }
    QSqlDatabase db = AbrirConexaoFirebird(name, m_conexao);
    // Each name is recorded once, so the destructor removes it once.
    if (!m_connections.contains(name))
        m_connections << name;
    return db;
}

ShopCounts LargeShop::counts()
{
    // Uses the "bench-counts" connection, which stays open until someone closes it by name.
    const QSqlDatabase db = connection(QStringLiteral("bench-counts"));
    ShopCounts c;
    c.customers = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CADASTRO")).toLongLong();
    c.orders = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PEDIDOS")).toLongLong();
    // Counter sales are the orders written without a customer.
    c.counterSales = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PEDIDOS WHERE IDCADASTRO IS NULL")).toLongLong();
    c.items = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ITENSPEDIDO")).toLongLong();
    c.instalments = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAGTOS")).toLongLong();
    c.cashRows = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toLongLong();
    return c;
}

void LargeShop::writeNetworkSettings() const
{
    // Stores the engine type, this shop's database path and an empty host name in the program's
    // network settings. ZUV_HOME points at the work folder, so these settings sit in that folder
    // too.
    GravarIni(QStringLiteral("rede"), QStringLiteral("ServerEngine"), QStringLiteral("TipoConfig"), QStringLiteral("mono"));
    GravarIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Database"), m_conexao.database);
    GravarIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Hostname"), QString());
}

void LargeShop::setForcedWrites(bool on)
{
    // The attachment only switches the database's forced-writes setting and detaches again at the
    // end of the scope.
    DirectAttachment fb(m_conexao.database, on);
}

// --- prompt ------------------------------------------------------------------------

QuietPrompt::QuietPrompt() : m_previous(&Prompt::instance())
{
    // Every prompt the program shows from now on comes to this object, until it is destroyed.
    Prompt::setInstance(this);
}

QuietPrompt::~QuietPrompt()
{
    // If the previous instance was this object, nothing is installed, so no pointer to the
    // destroyed object remains.
    Prompt::setInstance(m_previous == this ? nullptr : m_previous);
}

Prompt::Button QuietPrompt::show(const Request &request)
{
    // Callers compare this counter before and after a step to tell whether the step showed a
    // message.
    ++shown;
    std::fprintf(stderr, "[message] %s\n", qPrintable(Prompt::displayText(request.text)));
    // Answers with the request's effective default button, so the program goes on as if the user
    // had accepted the default.
    return Prompt::effectiveDefault(request);
}

// --- timing ------------------------------------------------------------------------

double Timing::median() const
{
    if (ms.empty())
        return 0;
    // A sorted copy is used, so ms keeps the order of the runs. For {5, 1, 3, 2}, the sorted copy
    // is 1, 2, 3, 5 and the median is (2 + 3) / 2 = 2.5. With an odd count the middle value is
    // returned.
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Timing::best() const
{
    // An empty timing gives 0 rather than failing.
    return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end());
}

namespace {
double statusMb(const char *key)
{
    // Linux process status: each line reads like "VmRSS:   204800 kB".
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The value after the key is read in kilobytes and divided by 1024, so 204800 gives 200 MB. A
    // missing file or key gives 0.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
} // namespace

int runReporting(const char *name, const std::function<int()> &benchmark)
{
    // Only ZuvError and the types derived from it are turned into exit code 2. Any other exception
    // leaves the function.
    try {
        return benchmark();
    } catch (const ZuvError &e) {
        std::fprintf(stderr, "%s: %s\n", name, qPrintable(e.message()));
        // For database errors, the statement is printed as well when it is known.
        if (const auto *db = dynamic_cast<const DbError *>(&e); db && !db->sql().isEmpty())
            std::fprintf(stderr, "SQL: %s\n", qPrintable(db->sql()));
        return 2;
    }
}

double rssMb()
{
    return statusMb("VmRSS:");
}

double peakRssMb()
{
    return statusMb("VmHWM:");
}

void resetPeakRss()
{
    // Writing 5 to this file resets the peak resident size (VmHWM) to the current size, so a later
    // peakRssMb measures from here.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void printHeader()
{
    // The column widths match the rows that printComparison prints.
    std::printf("%-46s %12s %12s %8s %8s\n", "", "layer (ms)", "plain (ms)", "ratio", "target");
}

namespace {
// One printed case, kept for printSummary. A negative row count means "not given".
struct CaseResult
{
    QString label;
    double layerMs, plainMs, target;
    qint64 rows, plainRows;
};
std::vector<CaseResult> &results()
{
    // Collects the results of every printComparison call in the process, in call order.
    static std::vector<CaseResult> r;
    return r;
}
} // namespace

bool printComparison(const QString &label, const Timing &layer, const Timing &plain, double target, qint64 rows,
                     qint64 plainRows)
{
    // When plain has no time, the ratio is 0 instead of a division by zero.
    const double ratio = plain.median() > 0 ? layer.median() / plain.median() : 0;
    // A target of 0 or less means no target, and the case always counts as ok. With layer 11.5 ms,
    // plain 10 ms and target 1.15, the ratio is exactly 1.15 and passes.
    const bool ok = target <= 0 || ratio <= target;
    if (target > 0)
        std::printf("%-46s %12.1f %12.1f %7.2fx %7.2fx  %s\n", qPrintable(label), layer.median(), plain.median(), ratio,
                    target, ok ? "ok" : "MISSED");
    else
        std::printf("%-46s %12.1f %12.1f %7.2fx\n", qPrintable(label), layer.median(), plain.median(), ratio);
    std::printf("%-46s %12.1f %12.1f   (best of %d)\n", "", layer.best(), plain.best(), int(layer.ms.size()));
    std::fflush(stdout);
    // When no separate plain count is given, the layer's count is stored for both sides.
    results().push_back({label, layer.median(), plain.median(), target, rows, plainRows < 0 ? rows : plainRows});
    return ok;
}

void printSummary()
{
    std::printf("\nevery case (medians; plain: Firebird's client library, statements prepared once)\n");
    std::printf("%-64s %10s %10s %8s %10s %10s %8s\n", "case", "layer ms", "plain ms", "ratio", "rows layer", "rows plain",
                "target");
    // Negative counts print as "-".
    const auto number = [](qint64 n) { return n < 0 ? QStringLiteral("-") : QString::number(n); };
    for (const CaseResult &r : results()) {
        const double ratio = r.plainMs > 0 ? r.layerMs / r.plainMs : 0;
        // A case with no rows is flagged as such even when it also missed its target.
        std::printf("%-64s %10.1f %10.1f %7.2fx %10s %10s %8s%s\n", qPrintable(r.label.left(64)), r.layerMs, r.plainMs, ratio,
                    qPrintable(number(r.rows)), qPrintable(number(r.plainRows)),
                    r.target > 0 ? qPrintable(QStringLiteral("%1x").arg(r.target, 0, 'f', 2)) : "-",
                    r.rows == 0 ? "  (no rows)" : (r.target > 0 && ratio > r.target ? "  MISSED" : ""));
    }
    std::fflush(stdout);
}

void printReference(const QString &label, const Timing &layer, const Timing &reference)
{
    // Prints only the reference time and the ratio. Nothing is recorded for the summary, and no
    // target is checked.
    const double ratio = reference.median() > 0 ? layer.median() / reference.median() : 0;
    std::printf("%-46s %12s %12.1f %7.2fx\n", qPrintable(label), "", reference.median(), ratio);
    std::fflush(stdout);
}

void compare(int runs, const std::vector<std::pair<Timing *, std::function<double()>>> &sides)
{
    // One untimed call per side first, whose result is thrown away. Caches and prepared statements
    // are warm before any run is counted.
    for (const auto &side : sides)
        side.second();
    // Every other run in the reverse order: a side that gains or loses from
    // following another does so as often as the others.
    for (int i = 0; i < runs; ++i)
        for (size_t k = 0; k < sides.size(); ++k) {
            // With sides A, B, C, even runs go A B C and odd runs go C B A.
            const auto &side = sides[i % 2 ? sides.size() - 1 - k : k];
            side.first->add(side.second());
        }
}

ShopOptionSet::ShopOptionSet(QCommandLineParser &parser, const QString &defaultScale, int defaultRuns)
    : m_scale(QStringLiteral("scale"), QStringLiteral("Size of the shop (1 = 100,000 customers)."), QStringLiteral("factor"), defaultScale)
    , m_keep(QStringLiteral("keep"), QStringLiteral("Folder that keeps the generated database for later runs (default: $ZUV_BENCH_DATA)."), QStringLiteral("folder"))
    , m_work(QStringLiteral("work"), QStringLiteral("Folder for the work copy (default: the temporary folder)."), QStringLiteral("folder"))
    , m_runs(QStringLiteral("runs"), QStringLiteral("Timed runs of each side (median reported)."), QStringLiteral("n"), QString::number(defaultRuns))
{
    // All four options are added to the caller's parser, so read() must get the same parser back
    // after it has processed.
    parser.addOptions({m_scale, m_keep, m_work, m_runs});
}

ShopOptions ShopOptionSet::read(const QCommandLineParser &parser) const
{
    ShopOptions o;
    // A value that is not a number reads as 0 and is clamped to 0.0001. Anything above 10 becomes
    // 10.
    o.scale = std::clamp(parser.value(m_scale).toDouble(), 0.0001, 10.0);
    // An explicit --keep wins, even an empty one. Otherwise the environment variable gives the
    // folder, and an unset variable means none.
    o.keep = parser.isSet(m_keep) ? parser.value(m_keep) : qEnvironmentVariable("ZUV_BENCH_DATA");
    o.work = parser.value(m_work);
    // A missing or unreadable count becomes 1 timed run.
    o.runs = std::max(1, parser.value(m_runs).toInt());
    return o;
}

ShopOptions parseShopOptions(const QCoreApplication &app, const QString &description, const QString &defaultScale,
                             int defaultRuns)
{
    QCommandLineParser p;
    p.setApplicationDescription(description);
    p.addHelpOption();
    const ShopOptionSet shop(p, defaultScale, defaultRuns);
    // With --help or an unknown option, the parser prints and ends the process here.
    p.process(app);
    return shop.read(p);
}

void printProgress(const QString &text)
{
    // Progress goes to stderr, so stdout keeps only the results.
    std::fprintf(stderr, "  %s\n", qPrintable(text));
}

QPair<QString, QVariantList> positional(const QString &sql, const QVariantMap &params)
{
    // Each ":NAME" becomes "?" and its value is appended in order of appearance. "A = :x AND B =
    // :y OR C = :x" gives "A = ? AND B = ? OR C = ?" with the values x, y, x. A name missing from
    // the map gives an invalid QVariant.
    static const QRegularExpression name(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QString out;
    QVariantList values;
    qsizetype last = 0;
    auto it = name.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        out += sql.mid(last, m.capturedStart() - last) + QLatin1Char('?');
        values << params.value(m.captured(1));
        last = m.capturedEnd();
    }
    out += sql.mid(last);
    return {out, values};
}

QPair<QString, QVariantList> positional(const QString &sql, const QList<QPair<QString, QVariant>> &params)
{
    QVariantMap map;
    // If the same name appears twice in the list, the later value replaces the earlier one.
    for (const auto &[name, value] : params)
        map.insert(name, value);
    return positional(sql, map);
}

FiltroCaixa cashBookFilter(const QString &periodChoice, const QDate &today)
{
    FiltroCaixa f;
    f.atalho = periodChoice;
    // The period choice is turned into dates with today given for every date argument, so the
    // filter depends only on the choice and on today.
    const PeriodoCaixa p = PeriodoDoAtalho(f.atalho, today, today, today);
    f.inicio = p.inicio;
    f.fim = p.fim;
    return f;
}

QPair<QString, QVariantList> cashBookStatement(const QString &periodChoice, const QDate &today)
{
    // The cash book's own statement builder, with its named parameters turned into positional ones
    // for plainRows or FbPlain.
    const ConsultaSql c = MontarConsultaCaixa(cashBookFilter(periodChoice, today), today);
    return positional(c.sql, c.params);
}

int plainRows(const QSqlDatabase &db, const QString &sql, const QVariantList &params, std::vector<Row> *out)
{
    QSqlQuery q(db);
    // Forward-only, so the driver need not keep earlier rows for scrolling back.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(Sql::errorText(q.lastError()), sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec())
        throw DbError(Sql::errorText(q.lastError()), sql);
    const int columns = q.record().count();
    int n = 0;
    // Each row is read column by column into its own Row. With out null, the rows are still
    // fetched and counted but not kept.
    while (q.next()) {
        Row r(columns);
        for (int c = 0; c < columns; ++c)
            r[c] = q.value(c);
        if (out)
            out->push_back(std::move(r));
        ++n;
    }
    // Releases the result set before the query object goes out of scope.
    q.finish();
    return n;
}

} // namespace Bench
