/*
 * Shared pieces of the list reports. These include reading the company's name, CNPJ and logo,
 * adding the standard page header and footer to a band, and barcode paint callbacks. They also
 * cover captions from the language file and small text and page helpers. The header helper returns
 * the y below its rule, which callers use to place their own column titles.
 */
#include "printing/relatorios/cabecalhorelatorio.h"

#include "printing/barcode/barcodepainter.h"

#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/translation.h"

#include <QVariantMap>

const QString SiteZUV = QStringLiteral("www.zuvsistemas.com.br");

// Returns an empty DadosEmpresa when there is no connection or EMPRESA has no row. The lowest
// IDEMPRESA row is used.
DadosEmpresa LerDadosEmpresa()
{
    DadosEmpresa d;
    if (!dmZUV || !dmZUV->conectado())
        return d;
    const auto linhas = Sql::records(dmZUV->zcFirebird(),
                                     QStringLiteral("SELECT FIRST 1 NOMEFANTASIA, RAZAOSOCIAL, CNPJ, LOGOTIPO1 "
                                                    "FROM EMPRESA ORDER BY IDEMPRESA"));
    if (linhas.isEmpty())
        return d;
    const QVariantMap &r = linhas.first();
    d.nomeFantasia = r.value(QStringLiteral("NOMEFANTASIA")).toString();
    d.razaoSocial = r.value(QStringLiteral("RAZAOSOCIAL")).toString();
    const QString cnpj = r.value(QStringLiteral("CNPJ")).toString().trimmed();
    // A CNPJ of "0" becomes empty, the same rule CnpjImpresso applies.
    d.cnpj = cnpj == QLatin1String("0") ? QString() : cnpj;
    // Logo bytes that are absent or unreadable give a null QImage.
    d.logotipo = QImage::fromData(r.value(QStringLiteral("LOGOTIPO1")).toByteArray());
    return d;
}

void AdicionarRodapeZUV(Report::Band &band, double largura, const QString &razaoSocial)
{
    using namespace Report;
    const Font f{7};
    band.addLine(QStringLiteral("qrsLinhaRodape"), {0, 0.5}, {largura, 0.5});
    band.addLabel(QStringLiteral("qrlEmitido"), QStringLiteral("Emitido via software:"), {0, 1.5, 26, 4}, f);
    band.addLabel(QStringLiteral("qrlZUV"), QStringLiteral("ZUV"), {26, 1.5, 8, 4}, Font{7, true});
    band.addLabel(QStringLiteral("qrlSite"), SiteZUV, {34, 1.5, 50, 4}, f);
    // The company name is right-aligned in the last 100 mm. With a width of 180, it spans 80 to
    // 180.
    band.addLabel(QStringLiteral("qrlRazaoSocial"), razaoSocial, {largura - 100, 1.5, 100, 4}, f, Align::Right);
}

// Draws the title, company, date/time and page number above a rule at 17.5. Returns 18.5, the
// first free y 1 mm below that rule.
double AdicionarCabecalhoLista(Report::Band &band, double largura, const QString &nomeTitulo,
                               const QString &titulo, const QString &nomeFantasia)
{
    using namespace Report;
    const Font rotulo{7};
    band.addLabel(nomeTitulo, titulo, {0, 0, largura, 7}, Font{12, true}, Align::Center);
    band.addLabel(QStringLiteral("qrlEmpresa"), QStringLiteral("EMPRESA"), {0, 8, 20, 4}, rotulo);
    band.addLabel(QStringLiteral("qrlNomeFantasia"), nomeFantasia, {0, 11.5, 110, 5}, Font{9, true});
    band.addLabel(QStringLiteral("qrlDataHora"), QStringLiteral("DATA/HORA"), {largura - 70, 8, 40, 4}, rotulo);
    band.addSystemData(QStringLiteral("qrsDataHora"), SystemData::DateTime, {largura - 70, 11.5, 45, 5}, Font{8});
    band.addLabel(QStringLiteral("qrlPagina"), QStringLiteral("PÁGINA"), {largura - 20, 8, 20, 4}, rotulo, Align::Right);
    band.addSystemData(QStringLiteral("qrsPagina"), SystemData::PageNumber, {largura - 20, 11.5, 20, 5}, Font{8},
                       Align::Right);
    band.addLine(QStringLiteral("qrsLinhaCabecalho"), {0, 17.5}, {largura, 17.5});
    return 18.5;
}

// An empty value draws nothing. Otherwise the default geometry is used with only the legend flag
// changed.
Report::PaintFunction PinturaCodigoBarras(TBarCodeTipo tipo, bool legenda)
{
    return [tipo, legenda](QPainter &p, const QRectF &r, const QString &s) {
        if (s.isEmpty())
            return;
        GeometriaBarras g;
        g.legenda = legenda;
        DesenharCodigoBarras(p, r, tipo, s, g);
    };
}

// The language file's captions for the layout's labels: "<form>.<element>.Caption".
void TraduzirLayout(Report::ReportLayout &rep, const QString &formulario)
{
    const LanguageFile *arquivo = ArquivoIdioma.get();
    // With no language file loaded, the layout is left as built.
    if (!arquivo)
        return;
    // A missing or empty translation keeps the current title. Only labels are translated below;
    // the same empty-text rule keeps their own captions.
    const QString titulo = arquivo->value(formulario, formulario + QStringLiteral(".Caption"));
    if (!titulo.isEmpty())
        rep.title = titulo;
    for (const Report::Band &banda : rep.bands())
        for (const Report::Element &e : banda.elements) {
            if (e.kind != Report::Element::Kind::Label)
                continue;
            const QString texto =
                arquivo->value(formulario, formulario + QLatin1Char('.') + e.name + QStringLiteral(".Caption"));
            if (!texto.isEmpty())
                rep.element(e.name)->caption = texto;
        }
}


// Trims each part and drops blank ones before joining. For example, {" Rua A ", "", "10"} with ",
// " gives "Rua A, 10".
QString JuntarTextos(const QStringList &partes, const QString &separador)
{
    QStringList cheias;
    for (const QString &p : partes)
        if (!p.trimmed().isEmpty())
            cheias << p.trimmed();
    return cheias.join(separador);
}

// A4 with 10 mm margins leaves a 190 × 277 mm printable area.
void PaginaA4(Report::ReportLayout &rep)
{
    rep.page.paperSize = QSizeF(210, 297);
    rep.page.margins = QMarginsF(10, 10, 10, 10);
}
