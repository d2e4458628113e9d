/*
 * Defines the process-wide variables that windows use to pass modes and results to one another,
 * each with its start-up value, plus a reset that writes those same values back. Every initializer
 * here is repeated in RestaurarParametrosCompartilhados, so a new variable or a changed default
 * must be added in both places, or a reset session will differ from a fresh start.
 */
#include "core/util/sharedparams.h"

#include "platform/dataset/dataset.h"

QDateTime DataHoraZero()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

namespace {
// Today at midnight, read when called: DataRecebimento takes the start-up day at load and moves to
// a later day only when the reset runs.
QDateTime hoje()
{
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}
} // namespace

int ModoTela = 0;
int ParametroInteiro = 0;
QString ParametroTexto;
int ModoImpressao = 0;
int ExcetoOrcamentos = 0;
int TipoPedidoAtual = 0;
int OrigemChamada = 0;
bool HistoricoBuscaAberto = false;
QPointer<DataSet> DataSetPesquisa;
QPointer<DataSet> DataSetQrcode;

int TipoPeriodo = 30;
QString PeriodoInicio;
QString PeriodoFim;
QDateTime PeriodoInicioData = DataHoraZero();
QString NomeEntregador;
QString FiltroEntregador;

Money ValorLancamento;
Money ValorRecebido;
ValorEntregue UltimoValorEntregue;
Money ValorPagoInformado;
Money ValorTotalDevido;
QString FormaRecebimento;
QDateTime CaixaDataVencimento = DataHoraZero();
QDateTime CaixaDataLancamento = DataHoraZero();
QDateTime DataRecebimento = hoje();
QString CaixaSituacao;
QString CaixaObservacao;
int TipoBaixa = 0;
bool UltimaParcela = false;
// Kept as text; "-1" is both the start-up value and the reset value, and it is distinct from an
// empty string.
QString NumeroPedidoReceber = QStringLiteral("-1");
bool MostrarSaldoCaixa = false;

QString NomeClienteQrcode;
QString TituloQrcode;

int NivelAcesso = 5;
QString VersaoExecutavel;
const QString NomeIniConfig = QStringLiteral("zuv");
const QString NomeIniRede = QStringLiteral("rede");
int LinhaTxtPrint = 0;
int MargemSuperiorEtiqueta = 15;
int MargemEsquerdaEtiqueta = 11;

void RestaurarParametrosCompartilhados()
{
    ModoTela = 0;
    ParametroInteiro = 0;
    ParametroTexto.clear();
    ModoImpressao = 0;
    ExcetoOrcamentos = 0;
    TipoPedidoAtual = 0;
    OrigemChamada = 0;
    HistoricoBuscaAberto = false;
    // Clearing only nulls the guard; the data sets themselves stay with the windows that own them.
    DataSetPesquisa.clear();
    DataSetQrcode.clear();

    TipoPeriodo = 30;
    PeriodoInicio.clear();
    PeriodoFim.clear();
    PeriodoInicioData = DataHoraZero();
    NomeEntregador.clear();
    FiltroEntregador.clear();

    ValorLancamento = Money();
    ValorRecebido = Money();
    UltimoValorEntregue = {};
    ValorPagoInformado = Money();
    ValorTotalDevido = Money();
    FormaRecebimento.clear();
    CaixaDataVencimento = DataHoraZero();
    CaixaDataLancamento = DataHoraZero();
    DataRecebimento = hoje();
    CaixaSituacao.clear();
    CaixaObservacao.clear();
    TipoBaixa = 0;
    UltimaParcela = false;
    NumeroPedidoReceber = QStringLiteral("-1");
    MostrarSaldoCaixa = false;

    NomeClienteQrcode.clear();
    TituloQrcode.clear();

    // NomeIniConfig and NomeIniRede are const, so the reset leaves them alone.
    NivelAcesso = 5;
    VersaoExecutavel.clear();
    LinhaTxtPrint = 0;
    MargemSuperiorEtiqueta = 15;
    MargemEsquerdaEtiqueta = 11;
}
