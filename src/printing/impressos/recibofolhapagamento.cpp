/*
 * Builds the two-copy pay receipt for one payslip on a single A4 page. TReportFolhaPagamento wraps
 * one merged record in a one-row list and calls copia twice: once for the title band and once for
 * the detail band, so both copies print from the same row. copia adds the copy number ("1" or "2")
 * to every element name, so the two copies never share a name. ImprimirReciboFolhaPagamento merges
 * three maps in order: the current employee, then the current payslip, then the company row. On an
 * equal key the later map's value replaces the earlier one, so a payslip field wins over an
 * employee field of the same name.
 */
#include "printing/impressos/recibofolhapagamento.h"

#include "core/data/dmzuv.h"
#include "platform/dataset/dataset.h"
#include "platform/report/reportpreview.h"
#include "printing/impressos/registroatual.h"

#include <QPainter>

using namespace Report;

namespace {

constexpr double kLargura = 190;   // A4 less 10 mm margins each side
// The strip starts 3 mm past this width, so it is 190 − 178 − 3 = 9 mm wide.
constexpr double kCorpo = 178;     // the receipt; the strip takes the rest
// Money mask, used by the earning and deduction rows, the three totals, the base salary and FGTS.
const QString kMascara = QStringLiteral("#,##0.00");

// The strip along the right edge of each copy.
void pintarFaixa(QPainter &p, const QRectF &r, const QString &)
{
    // save/restore keeps the translation, rotation, font and pen from leaking into whatever the
    // page paints next.
    p.save();
    p.fillRect(r, QColor(230, 230, 230));
    // Rotating −90° around the strip's centre makes the text run from bottom to top along the
    // strip.
    p.translate(r.center());
    p.rotate(-90);
    QFont fonte = FonteQt(Font{9, true});
    p.setFont(fonte);
    p.setPen(QColor(90, 90, 90));
    // After the rotation the strip's height lies along the x axis, so width and height swap and
    // the box is centred on the origin. For the 9 × 116 mm strip this gives a 116 × 9 box from
    // (−58, −4.5). The third parameter is ignored because the text is fixed.
    const QRectF caixa(-r.height() / 2, -r.width() / 2, r.height(), r.width());
    p.drawText(caixa, Qt::AlignCenter, QStringLiteral("RECIBO DE PAGAMENTO DE SALÁRIO"));
    p.restore();
}

// Lays out one copy in band b. nome("qdtCNPJ") with n = "2" gives "qdtCNPJ2", and nomeDe("qrl",
// "Salario") gives "qrlSalario2". comCnpj decides whether the CNPJ line shows.
void copia(Band &b, const QString &n, const QString &via, bool comCnpj)
{
    const auto nome = [&n](const char *base) -> QString { return QLatin1String(base) + n; };
    const auto nomeDe = [&n](const char *prefixo, const char *base) -> QString {
        return QLatin1String(prefixo) + QLatin1String(base) + n;
    };
    const Font rotulo{6}, valor{9}, negrito{9, true};

    b.addField(nome("qdtNomeFantasia"), QStringLiteral("EMPRESA_NOMEFANTASIA"), {0, 0, 120, 6}, Font{11, true});
    b.addField(nome("qdtRazaoSocial"), QStringLiteral("EMPRESA_RAZAOSOCIAL"), {0, 6, 120, 5}, valor);
    Element &rotuloCnpj = b.addLabel(nome("qrlCNPJ"), QStringLiteral("CNPJ:"), {0, 11, 10, 5}, valor);
    Element &cnpj = b.addField(nome("qdtCNPJ"), QStringLiteral("EMPRESA_CNPJ"), {10, 11, 60, 5}, valor);
    // Without a CNPJ, the label and field keep their place in the layout but carry no caption or
    // field, so that line prints blank.
    if (!comCnpj) {
        rotuloCnpj.caption.clear();
        cnpj.field.clear();
    }
    b.addLabel(nome("qrlVia"), via, {0, 17, 60, 4}, Font{7, true, true});
    b.addLabel(nome("qrlRecibo"), QStringLiteral("RECIBO"), {130, 0, 48, 5}, Font{11, true}, Align::Center);
    b.addLabel(nome("qrlDe"), QStringLiteral("DE"), {130, 5, 48, 5}, Font{11, true}, Align::Center);
    b.addLabel(nome("qrlPagamento"), QStringLiteral("PAGAMENTO"), {130, 10, 48, 5}, Font{11, true}, Align::Center);
    b.addLabel(nome("qrlRef"), QStringLiteral("Ref.:"), {130, 16, 10, 5}, valor);
    b.addField(nome("qdtCompetencia"), QStringLiteral("COMPETENCIA"), {140, 16, 38, 5}, negrito);

    // The employee.
    const auto campo = [&](const char *base, const QString &legenda, const char *f, double x, double y, double w,
                           const QString &mascara = {}) {
        // Each cell is a 3.5 mm label over a 5 mm field, inset 1 mm from x. The field is 2 mm
        // narrower than w so it stays inside the frame. For example, Nome at x 22, w 118 puts its
        // field at x 23, width 116, y 26.5.
        b.addLabel(nomeDe("qrl", base), legenda, {x + 1, y, w - 1, 3.5}, rotulo);
        b.addField(nomeDe("qdt", base), QLatin1String(f), {x + 1, y + 3.5, w - 2, 5}, valor,
                   Align::Left, mascara);
    };
    b.addFrame(nome("qrsFuncionario"), {0, 22, kCorpo, 20});
    campo("Codigo", QStringLiteral("CÓDIGO"), "CODIGOMATRICULA", 0, 23, 22);
    campo("Nome", QStringLiteral("NOME DO FUNCIONÁRIO"), "NOMEFUNCIONARIO", 22, 23, 118);
    // The sheet count is fixed labels reading "1 / 1"; no page number is read.
    b.addLabel(nome("qrlFolha"), QStringLiteral("FOLHA"), {141, 23, 36, 3.5}, rotulo);
    b.addLabel(nome("qrlFolha1"), QStringLiteral("1"), {141, 26.5, 4, 5}, valor);
    b.addLabel(nome("qrlFolhaBarra"), QStringLiteral("/"), {145, 26.5, 3, 5}, valor);
    b.addLabel(nome("qrlFolha2"), QStringLiteral("1"), {148, 26.5, 4, 5}, valor);
    campo("Funcao", QStringLiteral("FUNÇÃO"), "CARGO", 0, 32, 80);
    campo("Admissao", QStringLiteral("D.ADMISSÃO"), "DATAADMISSAO", 80, 32, 30, QStringLiteral("dd/MM/yyyy"));
    campo("TipoPagto", QStringLiteral("TIPO DE PAGAMENTO"), "TIPOSALARIO", 110, 32, 68);

    // Earnings and deductions.
    double y = 44;
    b.addLabel(nome("qrlDescricao"), QStringLiteral("DESCRIÇÃO"), {1, y, 100, 4.5}, Font{8, true});
    b.addLabel(nome("qrlVencimentos"), QStringLiteral("VENCIMENTOS"), {102, y, 36, 4.5}, Font{8, true}, Align::Right);
    b.addLabel(nome("qrlDescontos"), QStringLiteral("DESCONTOS"), {141, y, 36, 4.5}, Font{8, true}, Align::Right);
    b.addLine(nome("qrsTabela"), {0, y + 5}, {kCorpo, y + 5});
    // desconto picks the column: true places the value at x 141 under DESCONTOS, false at x 102
    // under VENCIMENTOS.
    struct Linha
    {
        const char *base, *legenda, *campo;
        bool desconto;
    };
    const Linha linhas[] = {{"Salario", "SALÁRIO", "VLRSALARIOBASE", false},
                            {"HoraExtra", "H. EXTRAS", "VLRHORAEXTRA", false},
                            {"Adicional", "ADICIONAL", "VLRADICIONAL", false},
                            {"OutrosPag", "OUTROS", "VLROUTROSPAG", false},
                            {"Faltas", "FALTAS", "VLRFALTAS", true},
                            {"INSS", "INSS - CONTRIBUIÇÃO", "VLRINSS", true},
                            {"IRRF", "IMPOSTO S/ A RENDA", "VLRIRRF", true},
                            {"OutrosDesc", "OUTROS", "VLROUTROSDESC", true}};
    // The first row starts 1 mm below the header rule, which sits at y + 5 = 49.
    y += 6;
    for (const Linha &l : linhas) {
        b.addLabel(nomeDe("qrl", l.base), QString::fromUtf8(l.legenda), {1, y, 100, 4.5}, Font{8});
        b.addField(nomeDe("qdt", l.base), QLatin1String(l.campo),
                   {l.desconto ? 141.0 : 102.0, y, 36, 4.5}, Font{8}, Align::Right, kMascara);
        // Eight rows of 4.5 mm take 36 mm, so y leaves the loop at 50 + 36 = 86.
        y += 4.5;
    }
    b.addLine(nome("qrsTotais"), {0, y + 0.5}, {kCorpo, y + 0.5});

    // Message and totals.
    y += 1.5;
    // The message wraps inside a 12 mm block to the left of the totals.
    b.addField(nome("qdtMensagem"), QStringLiteral("MENSAGEM"), {1, y, 99, 12}, Font{8}).wordWrap = true;
    const auto total = [&](const char *base, const QString &legenda, const char *f, double x, double yy) {
        b.addLabel(nomeDe("qrl", base), legenda, {x, yy, 36, 3.5}, rotulo, Align::Right);
        b.addField(nomeDe("qdt", base), QLatin1String(f), {x, yy + 3.5, 36, 5}, negrito, Align::Right,
                   kMascara);
    };
    total("TotalVencimentos", QStringLiteral("TOTAL DE VENCIMENTOS"), "TOTALPAGTOS", 102, y);
    total("TotalDescontos", QStringLiteral("TOTAL DE DESCONTOS"), "TOTALDESCONTOS", 141, y);
    // The net value sits under the deductions total, 9 mm lower: the 3.5 mm label plus the 5 mm
    // field plus 0.5 mm gap.
    total("ValorLiquido", QStringLiteral("VALOR LÍQUIDO"), "VLRLIQPAGTO", 141, y + 9);
    // The footer frame starts at 87.5 + 19 = 106.5, below the net value, which ends at 87.5 + 9 +
    // 8.5 = 105.
    y += 19;
    b.addFrame(nome("qrsRodape"), {0, y, kCorpo, 9.5});
    // The footer reuses the cell layout. Its 3.5 mm label and 5 mm field fill the 9.5 mm frame.
    campo("SalarioBase", QStringLiteral("Salário-Base"), "SALARIO", 0, y, 40, kMascara);
    campo("FGTS", QStringLiteral("FGTS do Mês"), "VLRFGTS", 40, y, 40, kMascara);
    campo("Local", QStringLiteral("Local"), "EMPRESA_CIDADE", 80, y, 98);

    // The strip spans from the top of the copy down to the bottom of the footer frame: x 181,
    // width 9, height 106.5 + 9.5 = 116. The expression returns an empty string, which pintarFaixa
    // ignores anyway.
    b.addCustom(nome("qrImagemFaixa"), QString(), {kCorpo + 3, 0, kLargura - kCorpo - 3, y + 9.5}, pintarFaixa)
        .expression = [](const Context &) { return QString(); };
}

} // namespace

// Two bands of 135 mm take 270 mm of the 277 mm printable height (297 − 2 × 10), so both copies
// land on one page.
ReportLayout TReportFolhaPagamento(const QVariantMap &dados)
{
    ReportLayout rep(QStringLiteral("Recibo de Pagamento"));
    rep.page.paperSize = QSizeF(210, 297);
    rep.page.margins = QMarginsF(10, 10, 10, 10);
    rep.setRows(std::make_shared<ListRows>(QList<QVariantMap>{dados}));
    // The decision is taken once from the merged map and used for both copies. Blank and "0" count
    // as no CNPJ.
    const bool comCnpj = !CnpjImpresso(dados.value(QStringLiteral("EMPRESA_CNPJ"))).isEmpty();
    // The title band prints once, at the top. The detail band prints once per row, and the list
    // holds one row, so it prints once below.
    copia(rep.addBand(BandKind::Title, QStringLiteral("TitleBand1"), 135), QStringLiteral("1"),
          QStringLiteral("VIA DA EMPRESA"), comCnpj);
    copia(rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 135), QStringLiteral("2"),
          QStringLiteral("VIA DO FUNCIONÁRIO"), comCnpj);
    return rep;
}

void ImprimirReciboFolhaPagamento(QWidget *parent)
{
    // The payslip set is opened if closed, because RegistroAtual returns an empty map for a closed
    // set and the receipt would lose all payslip fields.
    if (!dmZUV->tbFolhaPagto->active())
        dmZUV->tbFolhaPagto->open();
    QVariantMap dados = RegistroAtual(*dmZUV->tbFuncionario);
    // Merged after the employee map, so payslip values replace employee values on equal keys.
    dados.insert(RegistroAtual(*dmZUV->tbFolhaPagto));
    dados.insert(RegistroEmpresa(QStringLiteral("EMPRESA_")));
    Preview(TReportFolhaPagamento(dados).build(), parent);
}
