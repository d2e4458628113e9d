/*
 * Gathers the data for the cash receipt and shows the cash book's two printouts in a preview.
 * LerDadosReciboCaixa starts from the company data and the caller's parameters. When dmZUV is
 * connected, it adds the lowest-keyed EMPRESA row's contact fields and the CAIXA row's fields. The
 * two Imprimir functions hand their data to the layout builders in relatoriocaixa_layout.cpp,
 * build the result and show it.
 */
#include "printing/relatorios/relatoriocaixa.h"

#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "platform/report/reportpreview.h"

#include <QTimer>
#include <QVariantMap>

DadosReciboCaixa LerDadosReciboCaixa(const ParametrosReciboCaixa &p)
{
    DadosReciboCaixa d;
    d.empresa = LerDadosEmpresa();
    d.idCaixa = p.idCaixa;
    d.textos = p.textos;
    // With no connection, the receipt still prints the company data and texts, with blank contact
    // and row fields.
    if (!dmZUV || !dmZUV->conectado())
        return d;
    const QSqlDatabase db = dmZUV->zcFirebird();
    // FIRST 1 with ORDER BY IDEMPRESA picks the company row with the lowest key.
    const auto empresa = Sql::records(db, QStringLiteral("SELECT FIRST 1 HOMEPAGE, TELEFONEEMPRESA, CIDADE "
                                                         "FROM EMPRESA ORDER BY IDEMPRESA"));
    if (!empresa.isEmpty()) {
        d.homePage = empresa.first().value(QStringLiteral("HOMEPAGE")).toString();
        d.telefone = empresa.first().value(QStringLiteral("TELEFONEEMPRESA")).toString();
        d.cidade = empresa.first().value(QStringLiteral("CIDADE")).toString();
    }
    const auto linha = Sql::records(db, QStringLiteral("SELECT CLIENTEFORNECEDOR, HISTORICO, NUMDOCTO, "
                                                       "DATAVENCIMENTO, DATALANCAMENTO FROM CAIXA WHERE IDCAIXA = ?"),
                                    {p.idCaixa});
    // An unknown idCaixa leaves the row texts empty and the dates invalid, so the layout prints
    // them blank.
    if (!linha.isEmpty()) {
        const QVariantMap &r = linha.first();
        d.clienteFornecedor = r.value(QStringLiteral("CLIENTEFORNECEDOR")).toString();
        d.historico = r.value(QStringLiteral("HISTORICO")).toString();
        d.numDocto = r.value(QStringLiteral("NUMDOCTO")).toString();
        d.vencimento = r.value(QStringLiteral("DATAVENCIMENTO")).toDate();
        d.lancamento = r.value(QStringLiteral("DATALANCAMENTO")).toDate();
    }
    return d;
}

void ImprimirReciboCaixa(QWidget *parent, const ParametrosReciboCaixa &p)
{
    const Report::ReportLayout rep = TReportReciboCaixa(LerDadosReciboCaixa(p));
    Report::Preview(rep.build(), parent);
}

void ImprimirRelatorioCaixa(QWidget *parent, const ParametrosRelatorioCaixa &p)
{
    // With no dataset, neither the layout nor the window is made.
    if (!p.lancamentos)
        return;
    const Report::ReportLayout rep = TReportCaixa(LerDadosEmpresa(), p);
    Report::ReportPreview preview(rep.build(), parent);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    // The page width is known once the maximised window is laid out.
    QTimer::singleShot(0, &preview, &Report::ReportPreview::ajustarLargura);
    // exec runs the modal loop, and the zero-delay timer fires inside it once the maximised window
    // has its size.
    preview.exec();
}
