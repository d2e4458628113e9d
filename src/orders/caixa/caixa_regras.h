#pragma once

#include "core/data/parametroscaixa.h"
#include "platform/dataset/consultasql.h"
#include "ground/money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class DataSet;
struct OnDemandQuery;

// The cash book without its widgets: period shortcuts, the listing's statement,
// totals and balance, repeated entries, checks of an entry and the texts of its
// printouts. Amounts are Money; the database keeps them in double columns.

inline const QString TodasCategorias = QStringLiteral(" Todas");
inline const QString TodasFormas = QStringLiteral(" Todas");
inline const QString TodosOperadores = QStringLiteral(" Todos");

// The shortcut list, the empty entry first.
QStringList AtalhosCaixa();
// The situation filter's list, "Todos" first.
QStringList SituacoesCaixa();
// The repetition periods offered.
QStringList PeriodosRepeticao();

// The dates a shortcut selects and which date edits stay usable.
struct PeriodoCaixa
{
    QDate inicio;
    QDate fim;
    bool inicioLigado = true;
    bool fimLigado = true;
};
// `inicio`/`fim` are the dates on screen (kept by the shortcuts that leave them);
// `guardadoInicio`/`guardadoFim` those of zuv.ini [Caixa] for "Última Data".
PeriodoCaixa PeriodoDoAtalho(const QString &atalho, const QDate &hoje, const QDate &inicio, const QDate &fim,
                             const QDate &guardadoInicio = {}, const QDate &guardadoFim = {});

// What a listing asks for.
struct FiltroCaixa
{
    QString atalho;                  // one of AtalhosCaixa()
    QDate inicio, fim;
    QString situacao = QStringLiteral("Todos");
    QString categoria = TodasCategorias;
    QString formaPagamento = TodasFormas;
    QString operador = TodosOperadores;
    bool porVencimento = false;      // the date column: DATAVENCIMENTO, else DATALANCAMENTO
    bool ascendente = false;
    // A user kept to the day's cash: the period is today whatever was asked.
    bool somenteHoje = false;
};

// The SELECT over CAIXA for the filter, values bound. Dates compare by the
// chosen column; "Dia Atual" orders by the key, the others by the date column
// in the chosen direction, then debit and credit.
ConsultaSql MontarConsultaCaixa(const FiltroCaixa &filtro, const QDate &hoje);
// The same listing read on demand: keys in its order, the other columns a page
// at a time, the totals (TotaisCaixa) summed by the database after the first rows.
OnDemandQuery ListagemCaixa(const FiltroCaixa &filtro, const QDate &hoje);

// The selection that shows nothing yet accepts new rows: the rows keyed after
// the last one at the moment it is opened (new entries then stay in it).
ConsultaSql ConsultaCaixaVazia(const QSqlDatabase &db);

// A stored amount of the cash book. One beyond what an entry takes (a row
// written before amounts were checked) counts as nothing, so listings and the
// balance still work; `fora` then says so.
Money ValorCaixa(const QVariant &valor, bool *fora = nullptr);

// Sums of the rows of a data set over CAIXA.
struct TotaisCaixa
{
    Money credito;
    Money debito;
    Money total() const { return credito - debito; }
    QList<int> foraDoLimite;   // keys of the rows left out, by ValorCaixa
};
// A listing read on demand gives the sums its count read (its count is read
// first when pending); a plain one is summed row by row.
TotaisCaixa SomarCaixa(const DataSet &caixa);
// The totals of a listing read on demand from the sums read with its count.
TotaisCaixa TotaisDaListagem(const QSqlDatabase &db, const OnDemandQuery &listagem, const QVariantList &somas);

// Cash on hand: "Recebido" and "Pago" rows entered up to the day, whatever a
// listing shows (amounts beyond what an entry takes left out, as ValorCaixa).
Money SaldoAtualCaixa(const QSqlDatabase &db, const QDate &hoje);

// "01/01", "03/12": number and count, at least two digits each.
QString NumeroParcela(int numero, int total);

// One row of a repetition: its number text and due date. The first is the
// entry itself.
struct ParcelaRepetida
{
    QString numParcela;
    QDate vencimento;
};
// n copies after the entry due on `base`, by one of PeriodosRepeticao();
// months are added to the base date with the day clamped to the month. A
// period typed by hand leaves every copy on the base date.
QList<ParcelaRepetida> PlanoRepeticao(const QDate &base, int n, const QString &periodo);

// Repeats the posted row `idCaixa` n times, in one transaction: the row is
// renumbered 01/(n+1) and each copy takes a new key, its due date and entry
// date from the plan, "A Receber"/"A Pagar" by its kind, the operator and the
// moment. Answers the new keys in order. Nothing is written when any step fails.
QList<int> RepetirLancamento(const QSqlDatabase &db, int idCaixa, int n, const QString &periodo,
                             const QString &operador);

// The checks of "Confirmar", in order: a message (empty when the entry may go).
struct VerificacaoLancamento
{
    QString mensagem;
    bool erro = false;         // an error box, else an information box
    QString tipoLancamento;    // the kind the entry takes ("D", "C" or as it was)
};
VerificacaoLancamento VerificarLancamento(Money credito, Money debito, const QString &tipoLancamento,
                                          const QString &situacao);

// What the entry page enables and shows for the current row (browsing), or
// only the buttons while an entry is being edited.
struct EstadoFichaCaixa
{
    bool confirmar = false, cancelar = false, excluir = false, novos = true;
    // Only meaningful when not editing.
    bool debitoLigado = false, creditoLigado = false;
    bool mostrarPagto = false, mostrarRecbto = false;
    QString titulo, rotuloParte;   // empty: leave as shown
};
EstadoFichaCaixa EstadoFicha(bool editando, bool temLinhas, Money credito, Money debito);

// Title and texts of the cash receipt by the row's amounts.
TextosReciboCaixa TextosRecibo(Money credito, Money debito);

// The report's title for the shortcut of the listing.
QString TituloRelatorioCaixa(const QString &atalho, const QDate &inicio, const QDate &fim);

// "caixa_" + start + "_" + end, each as eight digits (ddMMyyyy).
QString NomeArquivoCaixa(const QDate &inicio, const QDate &fim);

// zuv.ini [Caixa].
bool OrdemCaixaAscendente();
bool OrdemCaixaPorVencimento();
void GravarOrdemCaixa(bool ascendente);
void GravarOrdemDataCaixa(bool porVencimento);
std::optional<QDate> DataGuardadaCaixa(const QString &chave);   // "DataInicial", "DataFinal"
void GravarPeriodoCaixa(const QDate &inicio, const QDate &fim);

// "select LOGINNAME from USERS", for the operator filter (never the password).
QStringList OperadoresCaixa(const QSqlDatabase &db);
