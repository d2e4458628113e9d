/*
 * Builds the product window's printouts: a stock list, a raw-material list derived from it by
 * editing elements by name, and an A4 sheet of barcode labels in three columns. ImprimirEstoque
 * picks the layout and the data set from the chooser's code. previaDe then binds that set as the
 * layout's rows and opens the preview. FecharAoSair closes a query set on every way out of its
 * scope, including the early return when there are no labels.
 */
#include "printing/impressos/relatorioestoque.h"

#include "core/data/dmzuv.h"
#include "platform/dataset/dataset.h"
#include "ground/prompt.h"
#include "platform/report/reportpreview.h"
#include "printing/barcode/zuvqrdbbarcode.h"

using namespace Report;

namespace {

constexpr double kLargura = 180;   // A4 less 15 mm margins each side

// Closes the referenced set in its destructor, that is, whenever the enclosing block exits.
struct FecharAoSair
{
    DataSet &ds;
    ~FecharAoSair() { ds.close(); }
};

// The layout is taken by value, and the rows are set on that copy. The set must still be open
// here; the FecharAoSair guards close it only after this returns.
void previaDe(DataSet &ds, ReportLayout rep, QWidget *parent)
{
    rep.setRows(std::make_shared<DataSetRows>(ds));
    Preview(rep.build(), parent);
}

} // namespace

// Supplies the columns the label layout reads: CODIGO, the description and CODIGOBARRAS.
const QString SqlEtiquetas =
    QStringLiteral("SELECT CODIGO, DescricaoProduto, ValorVenda, categoria, CODIGOBARRAS FROM estoque ");

ReportLayout TReportEstoque(const DadosEmpresa &empresa)
{
    ReportLayout rep(QStringLiteral("Estoque"));
    rep.page.paperSize = QSizeF(210, 297);
    rep.page.margins = QMarginsF(15, 15, 15, 15);
    // An empty stock still prints the header and a product count.
    rep.printIfEmpty = true;

    Band &cab = rep.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 0);
    // The shared header returns 18.5, the y where the column titles go.
    const double y = AdicionarCabecalhoLista(cab, kLargura, QStringLiteral("qrlTitulo"),
                                             QStringLiteral("CONTROLE DE ESTOQUE"), empresa.nomeFantasia);
    Band &det = rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 5);
    // One entry builds both the header title and the detail field at the same x and width, so they
    // stay aligned. Their names "qrl"/"qdt" + nome are the names TReportMateriaPrima looks up.
    struct Coluna
    {
        const char *nome, *titulo, *campo;
        double x, largura;
        Align alinhamento;
        const char *mascara;
    };
    // Each column starts 1 mm after the previous one ends, for example Descrição 0–72 and Código
    // 73–95. Tipo ends at 169 + 11 = 180 = kLargura.
    const Coluna colunas[] = {{"Descricao", "Descrição do Item", "DESCRICAOPRODUTO", 0, 72, Align::Left, ""},
                              {"Codigo", "Código", "CODIGO", 73, 22, Align::Left, ""},
                              {"PrecoCusto", " Preço Custo", "VALORCUSTONF", 96, 20, Align::Right, "#,##0.00"},
                              {"PrecoVenda", " Preço Venda", "VALORVENDA", 117, 20, Align::Right, "#,##0.00"},
                              {"Qtde", "Qtde.", "QUANTESTOQUE", 138, 16, Align::Right, ""},
                              {"Unidade", "Unidade", "UNIDADEVENDA", 156, 12, Align::Left, ""},
                              {"Tipo", "Tipo", "TIPO", 169, 11, Align::Left, ""}};
    for (const Coluna &c : colunas) {
        cab.addLabel(QStringLiteral("qrl") + QLatin1String(c.nome), QString::fromUtf8(c.titulo),
                     {c.x, y, c.largura, 4.5}, Font{8, true}, c.alinhamento);
        det.addField(QStringLiteral("qdt") + QLatin1String(c.nome), QLatin1String(c.campo), {c.x, 0.5, c.largura, 4},
                     Font{8}, c.alinhamento, QLatin1String(c.mascara));
    }
    cab.addLine(QStringLiteral("qrsLinhaTitulos"), {0, y + 5}, {kLargura, y + 5});
    // The header grows to 18.5 + 6 = 24.5 mm, ending 1 mm under the rule at 23.5.
    cab.height = y + 6;

    Band &sum = rep.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 8);
    sum.addLine(QStringLiteral("qrsLinhaTotais"), {0, 0.5}, {kLargura, 0.5});
    sum.addLabel(QStringLiteral("qrlProdutos"), QStringLiteral("Produtos:"), {0, 1.5, 18, 5}, Font{8, true});
    sum.addCount(QStringLiteral("qrxProdutos"), {18, 1.5, 16, 5}, Font{8, true}, Align::Left);
    // The quantity sum ends at 124 + 30 = 154, the right edge of the Qtde column (138 + 16).
    sum.addSum(QStringLiteral("qrxQtde"), QStringLiteral("QUANTESTOQUE"), {124, 1.5, 30, 5}, QStringLiteral("#,###.##"),
               Font{8, true});

    AdicionarRodapeZUV(rep.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 7), kLargura,
                       empresa.razaoSocial);
    return rep;
}

// Starts from the stock layout and retargets elements by name. element() is dereferenced directly,
// so every name used here must be one TReportEstoque created.
ReportLayout TReportMateriaPrima(const DadosEmpresa &empresa)
{
    ReportLayout rep = TReportEstoque(empresa);
    rep.title = QStringLiteral("Matéria-Prima");
    rep.element(QStringLiteral("qrlTitulo"))->caption = QStringLiteral("CONTROLE DE MATÉRIA PRIMA");
    const auto coluna = [&rep](const char *nome, const QString &titulo, const QString &campo) {
        rep.element(QStringLiteral("qrl") + QLatin1String(nome))->caption = titulo;
        Element *dado = rep.element(QStringLiteral("qdt") + QLatin1String(nome));
        dado->field = campo;
        // The mask is cleared so the quantities now shown in the former price columns are not
        // formatted as money.
        dado->mask.clear();
    };
    coluna("Descricao", QStringLiteral("Matéria-Prima"), QStringLiteral("MATERIAPRIMA"));
    coluna("Codigo", QStringLiteral("Código"), QStringLiteral("IDMATERIAPRIMA"));
    coluna("PrecoCusto", QStringLiteral("Qtd.Min."), QStringLiteral("QUANTIDADEMINIMA"));
    coluna("PrecoVenda", QStringLiteral("Qtd.Total"), QStringLiteral("QUANTIDADETOTAL"));
    coluna("Qtde", QStringLiteral("Qtd.Atual"), QStringLiteral("QUANTIDADEATUAL"));
    // Unit and type are disabled rather than removed, so the other columns keep their x positions.
    for (const char *sem : {"Unidade", "Tipo"}) {
        rep.element(QStringLiteral("qrl") + QLatin1String(sem))->enabled = false;
        rep.element(QStringLiteral("qdt") + QLatin1String(sem))->enabled = false;
    }
    rep.element(QStringLiteral("qrlProdutos"))->caption = QStringLiteral("Itens:");
    // The summary total now adds QUANTIDADEATUAL, the field shown in the Qtde column.
    rep.element(QStringLiteral("qrxQtde"))->field = QStringLiteral("QUANTIDADEATUAL");
    return rep;
}

ReportLayout TQREtiquetasCodBarA4()
{
    ReportLayout rep(QStringLiteral("Etiquetas"));
    rep.page.paperSize = QSizeF(210, 297);
    rep.page.margins = QMarginsF(7.2, 8.8, 7.2, 8.0);
    rep.page.columns = 3;
    rep.page.columnGap = 2.6;
    rep.printIfEmpty = false;

    // The barcode object is set up only to derive the geometry g. The paint lambda captures g by
    // value, so the object may go out of scope.
    TZuvQrDbBarCode barras;
    barras.setTipo(btCodeEAN13);
    barras.setSuperior(2);
    barras.setAltura(40);
    barras.setHeight(56);
    barras.setLegenda(true);
    QFont fonte = barras.LegendaFont();
    fonte.setBold(true);
    fonte.setPixelSize(12);
    barras.setLegendaFont(fonte);
    const GeometriaBarras g = barras.geometria();

    Band &det = rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 25.4);
    det.addField(QStringLiteral("qdtCodigo"), QStringLiteral("CODIGO"), {3, 1, 58, 3.5}, Font{7})
        .caption = QStringLiteral("Ref.: ");
    det.addField(QStringLiteral("qdtDescricao"), QStringLiteral("DESCRICAOPRODUTO"), {3, 4.5, 58, 3.5}, Font{7, true});
    det.addCustom(QStringLiteral("ZuvQrDbBarCode1"), QStringLiteral("CODIGOBARRAS"), {3, 8.5, 58, 16.4},
                  [g](QPainter &p, const QRectF &r, const QString &codigo) {
                      // A blank stored code draws nothing. Otherwise the trimmed code is drawn as
                      // EAN-13.
                      if (!codigo.trimmed().isEmpty())
                          DesenharCodigoBarras(p, r, btCodeEAN13, codigo.trimmed(), g);
                  });
    return rep;
}

void ImprimirEstoque(int modoImpressao, QWidget *parent)
{
    switch (modoImpressao) {
    case 601:
        previaDe(*dmZUV->tbEstoque, TReportEstoque(LerDadosEmpresa()), parent);
        break;
    case 602: {
        DataSet &q = *dmZUV->qrySQL;
        // The shared query is closed before its statement changes. fechar then closes it again on
        // every exit from this case.
        q.close();
        FecharAoSair fechar{q};
        q.setSQL(SqlEtiquetas);
        q.open();
        // With no rows, the user gets a message and no preview opens. The guard still closes the
        // query.
        if (q.isEmpty()) {
            Prompt::information(QStringLiteral("Não existem registros para visualização!"));
            return;
        }
        previaDe(q, TQREtiquetasCodBarA4(), parent);
        break;
    }
    case 603: {
        // A reading of its own, so the window's raw-material page keeps its place.
        DataSet q(QStringLiteral("qryMateriaPrima"));
        q.setConnectionName(QLatin1String(TdmZUV::ConnectionName));
        // fechar is declared after q, so it is destroyed first and closes q before q itself is
        // destroyed.
        FecharAoSair fechar{q};
        q.setSQL(QStringLiteral("SELECT IDMATERIAPRIMA, MATERIAPRIMA, QUANTIDADEATUAL, QUANTIDADETOTAL, "
                                "QUANTIDADEMINIMA FROM MATERIAPRIMA ORDER BY MATERIAPRIMA"));
        q.open();
        previaDe(q, TReportMateriaPrima(LerDadosEmpresa()), parent);
        break;
    }
    // Any other code prints nothing.
    default:
        break;
    }
}
