#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class TTelaPedido;

// The order window's printing, QR code, value pickers and item attachment:
// wired onto the window's commands by Conectar; the handlers read the current
// rows of dmZUV (order, customer, instalment, item).
namespace ImpressaoPedido {

void Conectar(TTelaPedido &tela);

// An order is shown (not one being typed without a number yet).
bool HaPedido();

// Print chooser: "Pedido" with its seven options, then the chosen printout;
// 501 follows zuv.ini [Config] FormatoRecibo.
void Imprimir1Click(QWidget *parent);
// Roll or page coupon of the order, after the reprint question.
void ImprimirCupomClick(bool modelo2, QWidget *parent);
// Two-copy receipt of the current instalment, after the reprint question.
void ImprimirReciboClick(QWidget *parent);
void ImprimirOSClick(QWidget *parent);
void ImprimirOrcamentoClick(QWidget *parent);
void ImprimirContratoClick(QWidget *parent);
void ImprimirProtocoloClick(bool canhoto, QWidget *parent);
void ExportarPdfClick(QWidget *parent);
void QrcodeClick(QWidget *parent);

// Value pickers: the list they offer; the chosen value goes into the order.
QStringList ListaEntregadores(bool *padrao = nullptr);
QStringList ListaCondicoes();
void EscolherEntregador(QWidget *parent);
void EscolherSituacao(QWidget *parent);
void EscolherCondicoes(QWidget *parent);
void EscolherAtendente(QWidget *parent);
void EscolherHoraEntrega(QWidget *parent);
// The order's observations in the memo editor, the order saved first when it
// is being edited.
void EditarObservacoes(QWidget *parent);

// The item's attachment: chosen into ARQUIVO, opened by the desktop only when
// it is an existing regular file that is not executable and the user saw its path.
void EscolherArquivo(QWidget *parent);
void AbrirArquivo(QWidget *parent);
// Why `caminho` may not be opened (empty: it may).
QString MotivoNaoAbrir(const QString &caminho);

} // namespace ImpressaoPedido
