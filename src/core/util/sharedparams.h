#pragma once

#include "ground/money.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

class DataSet;

// Values that windows hand to each other: a caller sets a mode or parameter,
// opens a window modally and reads the answer here after it closed. Touched
// only from the user-interface thread; nothing is saved.

// The date-time zero of the stored settings (30.12.1899): "no date yet".
// Everything below 1.1.1900 counts as not set.
QDateTime DataHoraZero();

// Window modes and answers.
extern int ModoTela;
extern int ParametroInteiro;
extern QString ParametroTexto;
extern int ModoImpressao;
extern int ExcetoOrcamentos;
extern int TipoPedidoAtual;
extern int OrigemChamada;
extern bool HistoricoBuscaAberto;
// Guarded: they turn null when the window that owns the data set frees it.
extern QPointer<DataSet> DataSetPesquisa;
extern QPointer<DataSet> DataSetQrcode;

// Periods.
extern int TipoPeriodo;
extern QString PeriodoInicio;
extern QString PeriodoFim;
extern QDateTime PeriodoInicioData;
extern QString NomeEntregador;
extern QString FiltroEntregador;

// Cash posting, receiving and coupons.
extern Money ValorLancamento;
extern Money ValorRecebido;
extern Money ValorPagoInformado;
extern Money ValorTotalDevido;
extern QString FormaRecebimento;
extern QDateTime CaixaDataVencimento;
extern QDateTime CaixaDataLancamento;
extern QDateTime DataRecebimento;
extern QString CaixaSituacao;
extern QString CaixaObservacao;
extern int TipoBaixa;
extern bool UltimaParcela;
extern QString NumeroPedidoReceber;
extern bool MostrarSaldoCaixa;
// What the customer handed over when counter sale `idPedido` was last received
// at this workstation: its coupon prints the change from it (the sale keeps
// only what it was paid).
struct ValorEntregue
{
    int idPedido = 0;
    Money valor;
};
extern ValorEntregue UltimoValorEntregue;

// QR-code lines.
extern QString NomeClienteQrcode;
extern QString TituloQrcode;

// Others.
extern int NivelAcesso;
extern QString VersaoExecutavel;
extern const QString NomeIniConfig;
extern const QString NomeIniRede;
extern int LinhaTxtPrint;
extern int MargemSuperiorEtiqueta;
extern int MargemEsquerdaEtiqueta;

// Puts every variable back to its value at start-up (tests; a new session).
void RestaurarParametrosCompartilhados();
