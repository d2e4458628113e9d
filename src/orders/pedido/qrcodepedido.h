#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

class DataSet;
class QWidget;

// The lines a companion application reads from the QR code shown on screen:
// fields each followed by ";". Texts lose ";" and line breaks, so a field never
// splits; amounts have two decimals with "," and no grouping ("1234,50"); dates
// are dd/MM/yyyy and times hh:mm.

// The order line (25 fields) of an order row; `nomeCliente` is field 2.
QString LinhaQrcodePedido(const QVariantMap &pedido, const QString &nomeCliente, bool ocultarValor);
// The payment line (16 fields) of an instalment of an order with `parcelas` instalments.
QString LinhaQrcodePagamento(const QVariantMap &pagto, const QVariantMap &cliente, int parcelas);

// The order line of `ds`'s current row, kept for acQrCode; the name is the row's
// NOME in list mode (ModoTela 1), else NomeClienteQrcode. Sets TituloQrcode.
// Says "Não existe registro selecionado para visualização!." and answers false
// when `ds` is closed or empty.
bool GerarQrcode(DataSet *ds);
// The order line of order `idPedido`, its customer's name as field 2.
bool GerarQrcodePedido(int idPedido);
// The payment line of instalment `idPagto`; an instalment without GID gets one first.
// Empty, after the message, when there is no such instalment.
QString GerarRegistroQRCode(int idPagto);

// The payment line of instalment `idPagto` in the viewer, captioned with the
// customer's name (the receiving window's "QR Code").
void MostrarQrcodePagamento(int idPagto, QWidget *parent = nullptr);

// The line last built for the viewer (the main window's hidden memo).
extern QString MemoCSV;
