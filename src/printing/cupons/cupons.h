#pragma once

#include "ground/money.h"
#include "printing/cupons/cupomtexto.h"
#include "printing/documentos/dadospedido.h"
#include "printing/textmode/txtprint_types.h"

#include <QDateTime>

class QObject;
class QWidget;
class RawJobSink;
class TTxtPrinter;

// How a coupon is printed, from the CONFIG row and zuv.ini; every job sets all
// of it, so nothing stays from one coupon to the next.
struct ConfigCupom
{
    int largura = 40;               // W: COLUNASCUPOM; below 41 or not a number, 40
    QString impressora;             // NOMEIMPRESSORA: used whenever it is filled
    bool grafico = false;           // TIPOIMPRESSORA exactly "Gráfico"
    int copias = 1;                 // NOSSONUMEROAUTO above 1, order coupon only
    int linhasPorPolegada = 6;      // TIPOESPACAMENTO "OITO": 8
    int caracteresPorPolegada = 20; // TAMANHOFONTE 5, 10, 12, 15, 17; anything else 20
    QString fonteGrafica = QStringLiteral("Courier New");   // FonteCupom 0..4
    QString linha1, linha2;         // CUPOMLINHA1, CUPOMLINHA2
    int linhasAdicionais = 0;       // LINHASADD
    bool canhoto = true;            // IMPRIMIRCANHOTO is not "True"
    bool previa = true;             // ImpressaoDireta is not "1"
    QString modeloImpressora;       // ModeloImpressora (page coupons)
};
ConfigCupom LerConfigCupom(const QVariantMap &config, const QString &fonteCupom, const QString &impressaoDireta,
                           const QString &modeloImpressora = QString());
// The same, with zuv.ini's keys read.
ConfigCupom LerConfigCupom(const QVariantMap &config);

// The roll coupons: the page and its last line. `agora` is the printing time.
CupomTexto MontarCupomPedido(const DadosPedido &d, const ConfigCupom &c, Money valorLancamento, Money valorRecebido,
                             const QDateTime &agora);
CupomTexto MontarCupomAvulso(const DadosPedido &d, const ConfigCupom &c, Money valorLancamento, Money valorRecebido,
                             const QDateTime &agora);
CupomTexto MontarCupomTicket(const DadosPedido &d, const ConfigCupom &c, const QDateTime &agora);

// Sends a roll coupon to its printer (raw queue in the roll printers' codes, or
// drawn for "Gráfico"), after the preview unless printing is direct. False when
// a print was tried and none went through.
bool ImprimirCupomBobina(const CupomTexto &cupom, const ConfigCupom &c, bool copiasDoPedido, QWidget *parent,
                         std::shared_ptr<RawJobSink> sink = nullptr);

// The page coupons onto the text-mode printer: `tp` is set up (mode, model,
// font), begun and written; the caller prints and ends it.
TPrinterModel ModeloPorPosicao(const QString &posicao);
void MontarCupomModelo2Pedido(TTxtPrinter &tp, const DadosPedido &d, const ConfigCupom &c, const QDateTime &agora);
void MontarCupomModelo2Avulso(TTxtPrinter &tp, const DadosPedido &d, const ConfigCupom &c, Money valorLancamento,
                              Money valorRecebido, const QDateTime &agora);

// The commands: print the coupon of order `idPedido`. The order and counter-sale
// roll coupons mark it printed afterwards (IMPRESSO) unless printing failed; the
// ticket and the page coupons mark nothing. Nothing happens for an order that
// does not exist. False when nothing was printed or previewed.
bool acImprimirCupomPedido(int idPedido, Money valorLancamento, Money valorRecebido, QWidget *parent = nullptr);
bool acImprimirCupomAvulso(int idPedido, Money valorLancamento, Money valorRecebido, QWidget *parent = nullptr);
bool acImprimirCupomTicket(int idPedido, QWidget *parent = nullptr);
// The page coupons go through the main window's text-mode printer `TxtPrint`,
// made on the first page coupon and kept by the owner given to DonoTxtPrint
// (the main window); one of their own when there is no owner.
void acImprimirCupomModelo2Pedido(int idPedido);
void acImprimirCupomModelo2Avulso(int idPedido, Money valorLancamento, Money valorRecebido);
void DonoTxtPrint(QObject *dono);
extern TTxtPrinter *TxtPrint;
// The same on a given printer, printed (or previewed) and ended.
void acImprimirCupomModelo2Pedido(TTxtPrinter &tp, int idPedido);
void acImprimirCupomModelo2Avulso(TTxtPrinter &tp, int idPedido, Money valorLancamento, Money valorRecebido);
