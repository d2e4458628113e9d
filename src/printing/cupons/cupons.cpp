/*
 * Builds and prints the order coupons. Roll coupons (order, counter sale, ticket) are composed in
 * memory on a CupomTexto by line and column. fechar then sets the last line and fits the page to
 * the configured width, and ImprimirCupomBobina sends it through a TRollPrint made for the job.
 * Page coupons are written straight onto a TTxtPrinter through Modelo2, whose cursor is the shared
 * LinhaTxtPrint and which starts new pages itself; prepararModelo2 opens that document and
 * imprimirModelo2 previews or prints and closes it. The ac* commands load the order, read the
 * settings from its configuration and the ini file, compose and print; for the order and
 * counter-sale roll coupons they also mark the order printed.
 */
#include "printing/cupons/cupons.h"

#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "ground/prompt.h"
#include "printing/cupons/rollprint.h"
#include "printing/relatorios/cabecalhorelatorio.h"
#include "printing/textmode/txtprint_device.h"
#include "printing/textmode/txtprint_printers.h"
#include "printing/textmode/txtprinter.h"

#include <QApplication>
#include <QPointer>

using Estilo = CupomTexto::Estilo;

namespace {

// Both masks fix where amounts end: kMascaraItem has 9 cells, so a value placed at colunaItem ends
// at colunaItem + 8. kMascaraTotal has 13, so a total placed at x ends at x + 12.
const QString kMascaraItem = QStringLiteral("##,##0.00");
// "R$ ###,###.00" would print "R$ ,50": the totals always show the unit.
const QString kMascaraTotal = QStringLiteral("R$ ###,##0.00");

// Composed and in plain signs before it is cut, so a cut counts cells.
QString t(const QVariantMap &m, const char *campo)
{
    return TextoDeCupom(TextoCampo(m, QLatin1String(campo)));
}

Money v(const QVariantMap &m, const char *campo)
{
    return ValorCampo(m, QLatin1String(campo));
}

QStringList telefones(const QVariantMap &cliente)
{
    // Two parts for impPartes, which leaves out an empty one together with its separator.
    return {t(cliente, "TELEFONE"), t(cliente, "CELULAR")};
}

QStringList enderecoNumero(const QVariantMap &m, const char *endereco, const char *numero, int meio)
{
    // The street is cut to meio + 10 cells (30 on 40 columns when meio is w / 2). The number is
    // left whole, as a part of its own, so a wrap starts at it.
    return {t(m, endereco).left(meio + 10), t(m, numero)};
}

QStringList bairroCidade(const QVariantMap &m, const char *bairro, const char *cidade)
{
    return {t(m, bairro).left(18), t(m, cidade).left(20)};
}

const QString kBarra = QStringLiteral(" / ");
const QString kVirgula = QStringLiteral(", ");
const QString kTraco = QStringLiteral(" - ");

// The stub's cut line, made for 48 columns or for 40.
QString linhaCorte(int w)
{
    // A roll narrower than 40 columns gets it at its own width.
    if (w < 40)
        return Repetir(QStringLiteral("-"), (w - 10) / 2) + QStringLiteral("CORTE AQUI")
               + Repetir(QStringLiteral("-"), w - 10 - (w - 10) / 2);
    // From 40 columns up, only 48 gets a line of its own; any other width gets the 40-column one.
    // Below 40 the dashes share the rest around the 10-cell words: w = 35 gives 12 dashes, the
    // words, then 13. LerConfigCupom never gives a width below 40, while larguraModelo2 takes any
    // positive one.
    return w == 48 ? QStringLiteral("------------------CORTE AQUI--------------------")
                   : QStringLiteral("--------------CORTE AQUI----------------");
}

QString agoraTexto(const QDateTime &agora)
{
    return agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// Lines 2 to 9, common to the order and counter-sale roll coupons.
void cabecalhoBobina(CupomTexto &c, const DadosPedido &d, int w)
{
    const QString s = Repetir(QStringLiteral("-"), w);
    const QString numero = t(d.pedido, "IDPEDIDO");
    c.imp(2, 1, t(d.empresa, "NOMEFANTASIA").left(w), Estilo::Negrito);
    c.imp(3, 1, t(d.empresa, "TELEFONEEMPRESA"), Estilo::Negrito12);
    // No label: city and state joined by " - ", or whichever one is filled, alone.
    c.impPartes(4, 1, QString(), {t(d.empresa, "CIDADE"), t(d.empresa, "UF")}, kTraco);
    c.imp(5, 1, t(d.empresa, "HOMEPAGE").left(w), Estilo::Negrito);
    c.imp(6, 1, s);
    c.impC(7, w / 2, QStringLiteral("CONTROLE DE VENDA"));
    c.imp(8, 1, t(d.pedido, "DATAPEDIDO"));
    // On 40 columns with number "1234", "Pedido: " fills 26 to 33, columns 34 to 36 stay blank and
    // the number fills 37 to 40.
    c.impD(8, w - int(numero.size()) - 3, QStringLiteral("Pedido: "));
    c.impD(8, w, numero, Estilo::Negrito12);
    c.imp(9, 1, s);
}

// The non-empty footer lines from `linha` on, centred on `centro`; answers how many.
int rodape(CupomTexto &c, const ConfigCupom &cfg, int linha, int centro)
{
    // Each footer text is cut to the width and centred on the caller's column; impC never starts
    // before column 1, so a 30-cell text centred on 12 starts at 1.
    int n = 0;
    for (const QString &texto : {cfg.linha1, cfg.linha2})
        if (!texto.isEmpty())
            c.impC(linha + n++, centro, texto.left(cfg.largura));
    return n;
}

void fechar(CupomTexto &c, const ConfigCupom &cfg, int ultima)
{
    // Extra feed lines: the last line moves down by the count, and a blank text gives that line an
    // entry of its own.
    if (cfg.linhasAdicionais > 0) {
        ultima += cfg.linhasAdicionais;
        c.imp(ultima, 1, QStringLiteral(" "));
    }
    // Set before acomodar, which adds the lines it pushes down; setting it afterwards would drop
    // the tail of a page that grew.
    c.definirUltimaLinha(ultima);
    c.acomodar(cfg.largura);
}

} // namespace

ConfigCupom LerConfigCupom(const QVariantMap &config, const QString &fonteCupom, const QString &impressaoDireta,
                           const QString &modeloImpressora)
{
    ConfigCupom c;
    bool ok = false;
    // Columns: a number of 41 or more is taken as given; anything else, "39" or "abc" alike, gives
    // 40.
    const int w = t(config, "COLUNASCUPOM").trimmed().toInt(&ok);
    c.largura = ok && w >= 41 ? w : 40;
    c.impressora = t(config, "NOMEIMPRESSORA").trimmed();
    c.grafico = t(config, "TIPOIMPRESSORA") == QStringLiteral("Gráfico");
    const int copias = config.value(QStringLiteral("NOSSONUMEROAUTO")).toInt();
    // Copies come from NOSSONUMEROAUTO; 0, 1 or a non-number print one.
    c.copias = copias > 1 ? copias : 1;
    // Eight lines per inch only for "OITO", else six. A character pitch outside 5, 10, 12, 15 and
    // 17 becomes 20.
    c.linhasPorPolegada = t(config, "TIPOESPACAMENTO") == QLatin1String("OITO") ? 8 : 6;
    const int cpi = config.value(QStringLiteral("TAMANHOFONTE")).toInt();
    c.caracteresPorPolegada = QList<int>{5, 10, 12, 15, 17}.contains(cpi) ? cpi : 20;
    static const QStringList fontes = {QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("Lucida"),
                                       QStringLiteral("Tahoma"), QStringLiteral("Verdana")};
    const int f = fonteCupom.trimmed().toInt(&ok);
    // FonteCupom indexes the five fonts; an out-of-range or non-numeric value gives Courier New.
    c.fonteGrafica = ok && f >= 0 && f < fontes.size() ? fontes[f] : QStringLiteral("Courier New");
    c.linha1 = t(config, "CUPOMLINHA1");
    c.linha2 = t(config, "CUPOMLINHA2");
    c.linhasAdicionais = std::max(0, config.value(QStringLiteral("LINHASADD")).toInt());
    c.canhoto = t(config, "IMPRIMIRCANHOTO") != QLatin1String("True");
    // A preview unless ImpressaoDireta is exactly "1".
    c.previa = impressaoDireta != QLatin1String("1");
    c.modeloImpressora = modeloImpressora;
    return c;
}

ConfigCupom LerConfigCupom(const QVariantMap &config)
{
    // The three local settings come from section Config of the "zuv" ini file; the rest come from
    // config.
    const QString ini = QStringLiteral("zuv"), secao = QStringLiteral("Config");
    return LerConfigCupom(config, LerIni(ini, secao, QStringLiteral("FonteCupom")),
                          LerIni(ini, secao, QStringLiteral("ImpressaoDireta")),
                          LerIni(ini, secao, QStringLiteral("ModeloImpressora")));
}

// The item lines from line `l` (values ending at `colunaItem`), then the order's
// value, discount and addition ending at `x`; answers the line of the rule under the items.
static int itensETotais(CupomTexto &c, const DadosPedido &d, int l, int w, int colunaItem, int x, const QString &s)
{
    for (const QVariantMap &i : d.itens) {
        // Quantity goes at column 1, the description from 7 cut to w - 15 cells (7 to 31 on 40
        // columns), and the value ends at colunaItem + 8. On the order coupon a full 9-cell value
        // starts at 32 and needs 31 blank. Beside a 25-cell description it therefore goes to a
        // line of its own when the page is fitted.
        c.imp(l, 1, NumeroSimples(i.value(QStringLiteral("QUANTIDADE")).toDouble()));
        c.imp(l, 7, t(i, "DESCRICAO").left(w - 15));
        c.impVal(l, colunaItem, kMascaraItem, v(i, "VALORTOTAL"));
        ++l;
    }
    c.imp(l, 1, s);
    c.imp(l + 1, 1, QStringLiteral("VALOR DO PEDIDO :"));
    c.impVal(l + 1, x, kMascaraTotal, v(d.pedido, "VALORPEDIDO"));
    c.imp(l + 2, 1, QStringLiteral("DESCONTO (-) :"));
    c.impVal(l + 2, x, kMascaraTotal, v(d.pedido, "VALORDESCONTO"));
    c.imp(l + 3, 1, QStringLiteral("ACRÉSCIMO (+) :"));
    c.impVal(l + 3, x, kMascaraTotal, v(d.pedido, "VALORACRESCIMO"));
    // The 13-cell rule sits under the totals, from x to x + 12.
    c.imp(l + 4, x, QStringLiteral("============="));
    // Callers put their total five lines below the rule line returned here.
    return l;
}

CupomTexto MontarCupomPedido(const DadosPedido &d, const ConfigCupom &cfg, Money valorLancamento,
                             Money valorRecebido, const QDateTime &agora)
{
    CupomTexto c;
    const int w = cfg.largura, m = w / 2;
    const QString s = Repetir(QStringLiteral("-"), w);
    cabecalhoBobina(c, d, w);
    // Numbers are never cut: what passes the width goes on below.
    c.impPartes(10, 1, QString(), {t(d.cliente, "NOME").left(w - 10), t(d.cliente, "CODIGO")}, kTraco);
    c.impPartes(11, 1, QStringLiteral("Telefone(s): "), telefones(d.cliente), kBarra);
    c.imp(12, 1, s);
    c.imp(13, 1, QStringLiteral("Qtd.  Descrição"));
    c.impD(13, w, QStringLiteral("Vl.Item"));
    c.imp(14, 1, s);
    // Totals end on the last column: x + 12 = w.
    const int x = w - 12;
    // Item values placed at w - 8 end on w too.
    const int l = itensETotais(c, d, 15, w, w - 8, x, s);
    c.imp(l + 5, 1, QStringLiteral("VALOR TOTAL :"));
    c.impVal(l + 5, x, kMascaraTotal, valorLancamento);
    c.imp(l + 7, 1, QStringLiteral("VALOR PAGO"), Estilo::Negrito);
    c.impVal(l + 7, x, kMascaraTotal, valorRecebido, Estilo::Negrito);
    c.imp(l + 8, 1, s);
    c.impC(l + 9, m, QStringLiteral("Não é Documento Fiscal"));
    // The footer starts two lines under the notice and is centred on column 12 at any width. f is
    // its last line (the blank one under the notice when both texts are empty), and cc leaves one
    // blank line after it.
    const int f = l + 10 + rodape(c, cfg, l + 11, 12);
    const int cc = f + 2;
    // Without a stub the page ends at cc, on a blank line.
    if (!cfg.canhoto) {
        fechar(c, cfg, cc);
        return c;
    }
    // The words fill columns 1 to 11 and the dashes run from 12 to w, so the cut line is exactly
    // the width.
    c.imp(cc, 1, QStringLiteral("CORTE AQUI "));
    c.imp(cc, 12, Repetir(QStringLiteral("-"), w - 11));
    c.imp(cc + 2, 1, t(d.pedido, "DESTINATARIO").left(w));
    c.imp(cc + 3, 1, QStringLiteral("Cód.Cliente: ") + t(d.cliente, "CODIGO"));
    c.impD(cc + 3, w, QStringLiteral("Pedido: ") + t(d.pedido, "IDPEDIDO"));
    c.impPartes(cc + 4, 1, QStringLiteral("Telefone(s): "), telefones(d.cliente), kBarra);
    c.impPartes(cc + 5, 1, QStringLiteral("Entrega: "), {t(d.pedido, "DATAENTREGA"), t(d.pedido, "HORAENTREGA")},
                QStringLiteral(" às "));
    c.imp(cc + 6, 1, QStringLiteral("ENDEREÇO PARA ENTREGA:"));
    // An address wider than the coupon goes on below (the lines after it move
    // down when the page is fitted), its number whole.
    const int a = cc + 7;
    c.impPartes(a, 1, QString(), enderecoNumero(d.pedido, "ENTREGAENDERECO", "ENTREGAENDNUMERO", m), kVirgula);
    c.impPartes(a + 1, 1, QString(), bairroCidade(d.pedido, "ENTREGABAIRRO", "ENTREGACIDADE"), kTraco);
    c.imp(a + 3, 1, QStringLiteral("VALOR: R$"));
    c.impVal(a + 3, x, kMascaraTotal, valorLancamento);
    c.imp(a + 4, 1, QStringLiteral("VALOR PAGO: R$"), Estilo::Negrito);
    c.impVal(a + 4, x, kMascaraTotal, valorRecebido, Estilo::Negrito);
    c.imp(a + 6, 1, QStringLiteral("ENDEREÇO DO CLIENTE:"));
    c.impPartes(a + 7, 1, QString(), enderecoNumero(d.cliente, "ENDERECO", "ENDNUMERO", m), kVirgula);
    c.impPartes(a + 8, 1, QString(), bairroCidade(d.cliente, "BAIRRO", "CIDADE"), kTraco);
    c.imp(a + 9, 1, QStringLiteral("End.Cob.: ") + t(d.cliente, "ENDERECOCOBRANCA"));
    c.imp(a + 11, 1, QStringLiteral("Recebido em        /       / "));
    c.imp(a + 12, 1, agoraTexto(agora));
    fechar(c, cfg, a + 12);
    return c;
}

CupomTexto MontarCupomAvulso(const DadosPedido &d, const ConfigCupom &cfg, Money valorLancamento,
                             Money valorRecebido, const QDateTime &agora)
{
    CupomTexto c;
    const int w = cfg.largura, m = w / 2;
    // Made for 40 and 48 columns: the totals end at 48 or at 40 (at W on a narrower roll).
    const int x = w == 48 ? 36 : std::min(28, w - 12);
    const QString s = Repetir(QStringLiteral("-"), w);
    cabecalhoBobina(c, d, w);
    // Recipient cut to 35 cells on 48 columns and to 25 otherwise, then the tax number as a
    // separate part.
    c.impPartes(10, 1, QString(), {t(d.pedido, "DESTINATARIO").left(w == 48 ? 35 : 25), t(d.pedido, "CPF_CNPJ")},
                kTraco);
    c.imp(11, 1, s);
    c.imp(12, 1, QStringLiteral("Qtd.  Descrição"));
    c.impD(12, w, QStringLiteral("Vl.Item"));
    c.imp(13, 1, s);
    const int l = itensETotais(c, d, 14, w, x + 4, x, s);
    c.imp(l + 5, 1, QStringLiteral("VALOR TOTAL :"));
    c.impVal(l + 5, x, kMascaraTotal, v(d.pedido, "VALORTOTAL"));
    c.imp(l + 7, 1, QStringLiteral("VALOR PAGO : "), Estilo::Negrito);
    c.impVal(l + 7, x, kMascaraTotal, valorRecebido, Estilo::Negrito);
    c.imp(l + 8, 1, s);
    c.impC(l + 9, m, QStringLiteral("Não é Documento Fiscal"));
    // The footer is centred on column 10 here, on 12 in the order coupon.
    const int f = l + 10 + rodape(c, cfg, l + 11, 10);
    const int cc = f + 2;
    if (!cfg.canhoto) {
        fechar(c, cfg, cc);
        return c;
    }
    // Here the cut line comes from linhaCorte; the order coupon builds its own from the width.
    c.imp(cc, 1, linhaCorte(w));
    c.imp(cc + 2, 1, t(d.pedido, "DESTINATARIO").left(w));
    c.imp(cc + 3, 1, t(d.pedido, "CPF_CNPJ"));
    c.impD(cc + 3, w, QStringLiteral("Pedido: ") + t(d.pedido, "IDPEDIDO"));
    c.imp(cc + 5, 1, QStringLiteral("Data: ") + t(d.pedido, "DATAPEDIDO") + QStringLiteral("  -  Pago em: ")
                         + t(d.pedido, "DATAPAGTO"));
    c.imp(cc + 6, 1, QStringLiteral("VALOR: "));
    c.impVal(cc + 6, x, kMascaraTotal, valorLancamento);
    c.imp(cc + 7, 1, QStringLiteral("VALOR PAGO: "), Estilo::Negrito);
    c.impVal(cc + 7, x, kMascaraTotal, valorRecebido, Estilo::Negrito);
    c.imp(cc + 8, 1, QStringLiteral("Troco - Saldo C/D: "));
    // Change is what was received minus what was charged, and zero when nothing positive was
    // received.
    c.impVal(cc + 8, x, kMascaraTotal, valorRecebido.isPositive() ? valorRecebido - valorLancamento : Money());
    c.imp(cc + 9, 1, QStringLiteral("Forma Pagamento: ") + t(d.pedido, "FORMAPAGAMENTO").toUpper());
    c.imp(cc + 11, 1, QStringLiteral("Emitido em: ") + agoraTexto(agora));
    fechar(c, cfg, cc + 11);
    return c;
}

CupomTexto MontarCupomTicket(const DadosPedido &d, const ConfigCupom &cfg, const QDateTime &agora)
{
    CupomTexto c;
    const int w = cfg.largura;
    const QString s = Repetir(QStringLiteral("-"), w);
    c.imp(1, 1, s);
    c.imp(2, 1, t(d.empresa, "NOMEFANTASIA").left(w), Estilo::Negrito12);
    c.imp(3, 1, QStringLiteral("Pedido: "));
    c.imp(3, 10, t(d.pedido, "IDPEDIDO"), Estilo::Negrito12);
    // The 13-cell total placed at w - 22 ends at w - 10: columns 18 to 30 on 40 columns.
    c.impVal(3, w - 22, kMascaraTotal, v(d.pedido, "VALORTOTAL"), Estilo::Negrito12);
    c.imp(5, 1, agoraTexto(agora));
    c.impD(5, w, t(d.pedido, "ATENDENTE"));
    c.imp(6, 1, s);
    fechar(c, cfg, 6);
    return c;
}

bool ImprimirCupomBobina(const CupomTexto &cupom, const ConfigCupom &cfg, bool copiasDoPedido, QWidget *parent,
                         std::shared_ptr<RawJobSink> sink)
{
    Q_UNUSED(parent);
    // A component of its own per job: copies, model and printer never carry over.
    TRollPrint tp(cfg);
    // Copies come from the settings only when the caller asks for them; otherwise one.
    tp.setCopies(copiasDoPedido ? cfg.copias : 1);
    if (sink)
        tp.setRawJobSink(std::move(sink));
    // A named printer that cannot be selected: in graphic mode the user is warned and the default
    // printer is used; in text mode the name is passed on as a raw queue.
    if (!cfg.impressora.isEmpty() && !tp.SelecionarImpressora(cfg.impressora)) {
        if (cfg.grafico)
            Prompt::warning(QStringLiteral("Impressora \"%1\" não encontrada: o cupom vai para a impressora padrão.")
                                .arg(cfg.impressora));
        else
            tp.setFilaRaw(cfg.impressora);
    }
    tp.Carregar(cupom);
    if (cfg.previa)
        tp.PreviewReal();
    else
        tp.PrintAll();
    // EndDoc runs after preview and after printing alike; the result is false only when TRollPrint
    // reports a failure without printing.
    tp.EndDoc();
    return !tp.FalhouSemImprimir();
}

// ---- page coupons -----------------------------------------------------------

TPrinterModel ModeloPorPosicao(const QString &posicao)
{
    // The coupon settings' list, in its order, each entry naming its model: the
    // model list has Mp20Mi elsewhere, so a position is never cast to a model.
    using M = TPrinterModel;
    static const M lista[] = {M::Cannon_F60,    M::Cannon_Laser,    M::Epson_FX,       M::Epson_LX,
                              M::Epson_Stylus,  M::HP_Deskjet,      M::HP_Laserjet,    M::HP_Thinkjet,
                              M::IBM_Color_Jet, M::IBM_PC_Graphics, M::IBM_Proprinter, M::Mp20Mi,
                              M::NEC_3500,      M::NEC_Pinwriter};
    bool ok = false;
    const int i = posicao.trimmed().toInt(&ok);
    // A blank, non-numeric or out-of-range position gives Epson_LX; "11" gives Mp20Mi.
    return ok && i >= 0 && i < int(std::size(lista)) ? lista[i] : M::Epson_LX;
}

namespace {

// The page coupon's writer: the current line moves on through avancar(), which
// starts a new page once the page's lines are used.
class Modelo2
{
public:
    Modelo2(TTxtPrinter &tp, int w) : m_tp(tp), m_w(w) {}

    int &linha = LinhaTxtPrint;   // the main window's current line

    void avancar()
    {
        if (linha >= m_tp.Lines()) {
            m_tp.NewPage();
            linha = 1;
        } else {
            ++linha;
        }
    }
    // Makes room for `n` lines on this page.
    void reservar(int n)
    {
        if (linha + n - 1 > m_tp.Lines()) {
            m_tp.NewPage();
            linha = 1;
        }
    }
    // On line `l` (the current line from there on).
    void escreverEm(int l, int col, const QString &texto, bool negrito = false)
    {
        linha = l;
        escrever(col, texto, negrito);
    }
    void escrever(int col, const QString &texto, bool negrito = false)
    {
        // Bold is the fast font with the Bold flag added; the plain path writes in the printer's
        // current font.
        if (negrito)
            m_tp.WriteFont(linha, col, texto, m_tp.FastFont() | TFontType::Bold);
        else
            m_tp.Write(linha, col, texto);
    }
    void escreverAvancar(const QString &texto)
    {
        escrever(1, texto);
        avancar();
    }
    void valorDireita(const QString &mascara, Money valor)
    {
        // Unpadded, unlike ValorMascarado: the formatted text ends on column m_w whatever the
        // mask's length.
        const QString texto = valor.format(mascara);
        escrever(m_w - int(texto.size()) + 1, texto);
        avancar();
    }
    void rotuloValor(const QString &rotulo, const QString &mascara, Money valor)
    {
        escrever(1, rotulo);
        valorDireita(mascara, valor);
    }

private:
    TTxtPrinter &m_tp;
    int m_w;
};

int larguraModelo2(const QVariantMap &config)
{
    // Filled and not a number: 40 too, as the roll coupons do.
    bool ok = false;
    // Any positive number is taken, so page coupons may be narrower than 40 columns; zero,
    // negative or non-numeric give 40.
    const int w = t(config, "COLUNASCUPOM").trimmed().toInt(&ok);
    return ok && w > 0 ? w : 40;
}

void prepararModelo2(TTxtPrinter &tp, const ConfigCupom &cfg)
{
    // Graphic printers go through the Windows mode, the others through fast text mode with a
    // compressed font and the model chosen by position.
    tp.setMode(cfg.grafico ? TPrinterMode::pmWindows : TPrinterMode::pmFast);
    tp.setFastFont(TFastFont(TFontType::Compress));
    tp.setFastPrinter(ModeloPorPosicao(cfg.modeloImpressora));
    tp.setTitle(QStringLiteral("Recibo/Cupom Modelo 2"));
    // Each page coupon opens a document here that imprimirModelo2 closes.
    tp.BeginDoc();
}

void cabecalhoModelo2(Modelo2 &e, const DadosPedido &d, int w, bool negrito)
{
    const QString s = Repetir(QStringLiteral("-"), w);
    // Only the counter sale passes true, printing the shop name bold.
    e.escreverEm(2, 1, t(d.empresa, "NOMEFANTASIA").left(w), negrito);
    e.escreverEm(3, 1, t(d.empresa, "TELEFONEEMPRESA"));
    e.escreverEm(4, 1, JuntarTextos({t(d.empresa, "CIDADE"), t(d.empresa, "UF")}, kTraco));
    e.escreverEm(5, 1, t(d.empresa, "HOMEPAGE").left(w));
    e.escreverEm(6, 1, s);
    // "CONTROLE DE VENDA" has 17 cells: on 40 columns it fills 12 to 28.
    e.escreverEm(7, w / 2 - 8, QStringLiteral("CONTROLE DE VENDA"));
    e.escreverEm(8, 1, t(d.pedido, "DATAPEDIDO"));
    const QString pedido = QStringLiteral("Pedido: ") + t(d.pedido, "IDPEDIDO");
    e.escrever(w - int(pedido.size()), pedido);
    e.escreverEm(9, 1, s);
}

void totaisModelo2(Modelo2 &e, const DadosPedido &d, const ConfigCupom &cfg, int w)
{
    const QString s = Repetir(QStringLiteral("-"), w);
    e.escreverAvancar(s);
    e.rotuloValor(QStringLiteral("VALOR DO PEDIDO"), kMascaraTotal, v(d.pedido, "VALORPEDIDO"));
    e.rotuloValor(QStringLiteral("DESCONTO (-)"), kMascaraTotal, v(d.pedido, "VALORDESCONTO"));
    e.rotuloValor(QStringLiteral("ACRÉSCIMO (+)"), kMascaraTotal, v(d.pedido, "VALORACRESCIMO"));
    // The rule ends at 48 or at 40, fixed positions, while the values above end on w.
    e.escrever(w == 48 ? 36 : 28, QStringLiteral("============="));
    e.avancar();
    e.rotuloValor(QStringLiteral("VALOR TOTAL"), kMascaraTotal, v(d.pedido, "VALORTOTAL"));
    e.escreverAvancar(s);
    // The 22-cell notice starts at w / 2 - 11: column 9 on 40 columns.
    e.escrever(w / 2 - 11, QStringLiteral("Não é Documento Fiscal"));
    e.avancar();
    // The cursor is on the blank line under the notice. Each filled text advances first and is
    // written on the new line, so only the first has a blank line above it.
    for (const QString &texto : {cfg.linha1, cfg.linha2})
        if (!texto.isEmpty()) {
            e.avancar();
            e.escrever(1, texto.left(w));
        }
    // Two advances leave one blank line under the last written line.
    e.avancar();
    e.avancar();
}

void corteModelo2(Modelo2 &e, int w)
{
    // The cut line, then one blank line.
    e.escrever(1, linhaCorte(w));
    e.avancar();
    e.avancar();
}

void fecharModelo2(TTxtPrinter &tp, Modelo2 &e, const ConfigCupom &cfg)
{
    if (cfg.linhasAdicionais > 0) {
        // Extra feed lines: the cursor jumps ahead by the count and a blank marks the last line.
        e.linha += cfg.linhasAdicionais;
        e.escrever(1, QStringLiteral(" "));
    }
    Q_UNUSED(tp);
}

void imprimirModelo2(TTxtPrinter &tp, const ConfigCupom &cfg)
{
    // Preview or print, then EndDoc in both cases.
    if (cfg.previa)
        tp.PreviewReal();
    else
        tp.PrintAll();
    tp.EndDoc();
}

} // namespace

void MontarCupomModelo2Pedido(TTxtPrinter &tp, const DadosPedido &d, const ConfigCupom &cfg, const QDateTime &agora)
{
    // The width comes from the configuration through larguraModelo2, not from cfg.largura, so it
    // may be below the roll coupons' 40.
    const int w = larguraModelo2(d.config), m = w / 2;
    prepararModelo2(tp, cfg);
    Modelo2 e(tp, w);
    cabecalhoModelo2(e, d, w, false);
    const QString s = Repetir(QStringLiteral("-"), w);
    e.escreverEm(10, 1, JuntarTextos({t(d.cliente, "NOME").left(w - 15), t(d.cliente, "CODIGO")}, kTraco));
    e.escreverEm(11, 1, QStringLiteral("Telefone(s): ") + JuntarTextos(telefones(d.cliente), kBarra).left(w - 14));
    e.escreverEm(12, 1, s);
    e.escreverEm(13, 1, QStringLiteral("Codigo  Descrição  Qtd  Vl.Item"));
    // The 5-cell "Total" at w - 5 ends at w - 1.
    e.escrever(w - 5, QStringLiteral("Total"));
    e.escreverEm(14, 1, s);
    e.linha = 15;
    for (const QVariantMap &i : d.itens) {
        // Both lines of an item on one page, so the amount is never lost past its end.
        e.reservar(2);
        e.escrever(1, t(i, "CODIGOPRODUTO"));
        // The description starts at column 16: 33 cells on 48 columns, reaching 48; 25 otherwise,
        // reaching 40.
        e.escrever(16, t(i, "DESCRICAO").left(w == 48 ? w - 15 : 25));
        // The item's second line follows directly, without avancar: reservar(2) already made room
        // for it.
        ++e.linha;
        // Quantity, unit price and "=" from column 3; the item total then ends on w and the cursor
        // advances.
        e.escrever(3, NumeroSimples(i.value(QStringLiteral("QUANTIDADE")).toDouble()) + QStringLiteral(" x ")
                          + v(i, "VALORUNITARIO").format(kMascaraItem) + QStringLiteral(" ="));
        e.valorDireita(kMascaraItem, v(i, "VALORTOTAL"));
    }
    totaisModelo2(e, d, cfg, w);
    if (cfg.canhoto) {
        corteModelo2(e, w);
        e.escreverAvancar(t(d.pedido, "DESTINATARIO").left(w));
        e.escrever(1, QStringLiteral("Cód.Cliente: ") + t(d.cliente, "CODIGO"));
        const QString pedido = QStringLiteral("Pedido: ") + t(d.pedido, "IDPEDIDO");
        // The order label ends at w - 1 here; on the counter sale it ends at w.
        e.escrever(w - int(pedido.size()), pedido);
        e.avancar();
        e.escreverAvancar(QStringLiteral("Telefone(s): ") + JuntarTextos(telefones(d.cliente), kBarra));
        e.escreverAvancar(QStringLiteral("Entrega: ")
                          + JuntarTextos({t(d.pedido, "DATAENTREGA"), t(d.pedido, "HORAENTREGA")},
                                         QStringLiteral(" às ")));
        e.escreverAvancar(QStringLiteral("ENDEREÇO PARA ENTREGA:"));
        const QString end = JuntarTextos(enderecoNumero(d.pedido, "ENTREGAENDERECO", "ENTREGAENDNUMERO", m), kVirgula);
        // An address wider than the width goes on at column 1 of the next line, cut at exactly w
        // cells rather than at a blank.
        if (end.size() > w) {
            e.escreverAvancar(end.left(w));
            e.escrever(1, end.mid(w));
        } else {
            e.escrever(1, end);
        }
        e.avancar();
        e.escreverAvancar(JuntarTextos(bairroCidade(d.pedido, "ENTREGABAIRRO", "ENTREGACIDADE"), kTraco));
        e.escreverAvancar(QStringLiteral("Ref.: ") + t(d.pedido, "ENTREGAPONTOREFERENCIA").left(w - 7));
        const auto aDireita = [&](const QString &rotulo, Money valor) {
            e.escrever(1, rotulo);
            // Amounts start at column 25 whatever the width: the 13-cell text fills 25 to 37.
            e.escrever(25, valor.format(kMascaraTotal));
            e.avancar();
        };
        aDireita(QStringLiteral("VALOR: R$"), v(d.pedido, "VALORTOTAL"));
        aDireita(QStringLiteral("Valor Pago: R$"), v(d.pedido, "VALORPAGO"));
        // A nonzero SALDO is printed as a balance; otherwise the change is paid minus total, which
        // can be negative.
        if (!v(d.pedido, "SALDO").isZero())
            aDireita(QStringLiteral("Saldo: R$"), v(d.pedido, "SALDO"));
        else
            aDireita(QStringLiteral("Troco: R$"), v(d.pedido, "VALORPAGO") - v(d.pedido, "VALORTOTAL"));
        e.escreverAvancar(QStringLiteral("Forma Pagto: ") + t(d.pedido, "FORMAPAGAMENTO"));
        e.avancar();
        e.escreverAvancar(QStringLiteral("ENDEREÇO DO CLIENTE:"));
        e.escreverAvancar(JuntarTextos(enderecoNumero(d.cliente, "ENDERECO", "ENDNUMERO", m), kVirgula));
        e.escreverAvancar(JuntarTextos(bairroCidade(d.cliente, "BAIRRO", "CIDADE"), kTraco));
        e.escreverAvancar(QStringLiteral("End.Cob.: ") + t(d.cliente, "ENDERECOCOBRANCA"));
        e.escreverAvancar(QStringLiteral("Atendente: ") + t(d.pedido, "ATENDENTE").toUpper());
        e.avancar();
        e.escreverAvancar(QStringLiteral("Recebido em        /       / "));
        e.escrever(1, agoraTexto(agora));
    }
    fecharModelo2(tp, e, cfg);
}

void MontarCupomModelo2Avulso(TTxtPrinter &tp, const DadosPedido &d, const ConfigCupom &cfg, Money valorLancamento,
                              Money valorRecebido, const QDateTime &agora)
{
    const int w = larguraModelo2(d.config);
    prepararModelo2(tp, cfg);
    Modelo2 e(tp, w);
    cabecalhoModelo2(e, d, w, true);
    const QString s = Repetir(QStringLiteral("-"), w);
    e.escreverEm(10, 1,
                 JuntarTextos({t(d.pedido, "DESTINATARIO").left(w == 48 ? 35 : 25), t(d.pedido, "CPF_CNPJ")}, kTraco));
    e.escreverEm(11, 1, s);
    e.escreverEm(12, 1, QStringLiteral("Qtd.  Descrição"));
    // The 7-cell "Vl.Item" from w - 6 ends on w.
    e.escrever(w - 6, QStringLiteral("Vl.Item"));
    e.escreverEm(13, 1, s);
    e.linha = 14;
    for (const QVariantMap &i : d.itens) {
        // reservar(1) starts a new page only when the cursor is already past the page's last line.
        e.reservar(1);
        e.escrever(1, NumeroSimples(i.value(QStringLiteral("QUANTIDADE")).toDouble()));
        e.escrever(7, t(i, "DESCRICAO").left(w - 15));
        e.valorDireita(kMascaraItem, v(i, "VALORTOTAL"));
    }
    totaisModelo2(e, d, cfg, w);
    if (cfg.canhoto) {
        corteModelo2(e, w);
        e.escreverAvancar(t(d.pedido, "DESTINATARIO").left(w));
        e.escrever(1, t(d.pedido, "CPF_CNPJ"));
        const QString pedido = QStringLiteral("Pedido: ") + t(d.pedido, "IDPEDIDO");
        // The + 1 makes the order label end on w.
        e.escrever(w - int(pedido.size()) + 1, pedido);
        e.avancar();
        e.avancar();
        e.escreverAvancar(QStringLiteral("Data: ") + t(d.pedido, "DATAPEDIDO") + QStringLiteral("  -  Pago em: ")
                          + t(d.pedido, "DATAPAGTO"));
        e.rotuloValor(QStringLiteral("VALOR: "), kMascaraTotal, valorLancamento);
        e.rotuloValor(QStringLiteral("VALOR PAGO: "), kMascaraTotal, valorRecebido);
        e.rotuloValor(QStringLiteral("Troco - Saldo C/D: "), kMascaraTotal,
                      valorRecebido.isPositive() ? valorRecebido - valorLancamento : Money());
        e.escreverAvancar(QStringLiteral("Forma Pagamento: ") + t(d.pedido, "FORMAPAGAMENTO").toUpper());
        e.avancar();
        e.escrever(1, QStringLiteral("Emitido em: ") + agoraTexto(agora));
    }
    fecharModelo2(tp, e, cfg);
}

// ---- commands ---------------------------------------------------------------

namespace {

void marcarImpresso(int idPedido)
{
    // The update runs in a transaction on the Firebird connection, with the order id as a bound
    // parameter.
    Sql::transacao(dmZUV->zcFirebird(), [&] {
        Sql::exec(dmZUV->zcFirebird(), QStringLiteral("UPDATE PEDIDOS SET IMPRESSO = 'True' WHERE IDPEDIDO = ?"),
                  {idPedido});
    });
}

struct CursorOcupado
{
    // Sets the wait cursor on construction and restores it on destruction, also when the block is
    // left by an exception.
    CursorOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorOcupado() { QApplication::restoreOverrideCursor(); }
};

} // namespace

namespace {

// A roll coupon of the order: composed from its rows and settings, printed, and
// the order marked printed when asked. A print that failed marks nothing; the
// preview closed without printing counts as printed, as the shop expects.
bool cupomBobina(int idPedido, bool copiasDoPedido, bool marcar, QWidget *parent,
                 const std::function<CupomTexto(const DadosPedido &, const ConfigCupom &)> &montar)
{
    const DadosPedido d = CarregarDadosPedido(idPedido);
    if (!d.valido())
        return false;
    const ConfigCupom cfg = LerConfigCupom(d.config);
    // The coupon is composed inside this call; a failed print returns before anything is marked.
    if (!ImprimirCupomBobina(montar(d, cfg), cfg, copiasDoPedido, parent))
        return false;
    if (marcar)
        marcarImpresso(idPedido);
    return true;
}

} // namespace

bool acImprimirCupomPedido(int idPedido, Money valorLancamento, Money valorRecebido, QWidget *parent)
{
    // The order coupon prints the configured number of copies and marks the order printed.
    return cupomBobina(idPedido, true, true, parent, [=](const DadosPedido &d, const ConfigCupom &c) {
        // The time is read when the coupon is composed, after the order is loaded.
        return MontarCupomPedido(d, c, valorLancamento, valorRecebido, QDateTime::currentDateTime());
    });
}

bool acImprimirCupomAvulso(int idPedido, Money valorLancamento, Money valorRecebido, QWidget *parent)
{
    // The counter sale prints one copy and marks the order.
    return cupomBobina(idPedido, false, true, parent, [=](const DadosPedido &d, const ConfigCupom &c) {
        return MontarCupomAvulso(d, c, valorLancamento, valorRecebido, QDateTime::currentDateTime());
    });
}

bool acImprimirCupomTicket(int idPedido, QWidget *parent)
{
    // The ticket prints one copy and marks nothing.
    return cupomBobina(idPedido, false, false, parent, [](const DadosPedido &d, const ConfigCupom &c) {
        return MontarCupomTicket(d, c, QDateTime::currentDateTime());
    });
}

// The shared page printer: null until comTxtPrint makes it under its owner, and set back to null
// when that object is destroyed.
TTxtPrinter *TxtPrint = nullptr;

namespace {

// A guarded pointer, null once the owner is destroyed, so no printer is made for an owner that is
// gone.
QPointer<QObject> g_donoTxtPrint;

template<typename F>
void comTxtPrint(F &&f)
{
    // Made here, not with the window: making it asks the print server for its
    // printers, which a slow or remote server would hold for seconds.
    if (!TxtPrint && g_donoTxtPrint) {
        TxtPrint = CriarTxtPrint(g_donoTxtPrint);
        // When the owner deletes the printer, the global goes back to null and the next page
        // coupon makes a new one.
        QObject::connect(TxtPrint, &QObject::destroyed, [] { TxtPrint = nullptr; });
    }
    if (TxtPrint) {
        f(*TxtPrint);
        return;
    }
    // With no owner, each job gets a printer of its own, deleted when f returns.
    std::unique_ptr<TTxtPrinter> proprio(CriarTxtPrint(nullptr));
    f(*proprio);
}

} // namespace

void DonoTxtPrint(QObject *dono)
{
    // Until an owner is set, every page coupon uses a temporary printer.
    g_donoTxtPrint = dono;
}

void acImprimirCupomModelo2Pedido(int idPedido)
{
    comTxtPrint([idPedido](TTxtPrinter &tp) { acImprimirCupomModelo2Pedido(tp, idPedido); });
}

void acImprimirCupomModelo2Avulso(int idPedido, Money valorLancamento, Money valorRecebido)
{
    comTxtPrint([=](TTxtPrinter &tp) { acImprimirCupomModelo2Avulso(tp, idPedido, valorLancamento, valorRecebido); });
}

// Loads the order, composes the page on tp and prints it; an invalid order prints nothing.
void acImprimirCupomModelo2Pedido(TTxtPrinter &tp, int idPedido)
{
    const DadosPedido d = CarregarDadosPedido(idPedido);
    if (!d.valido())
        return;
    const ConfigCupom cfg = LerConfigCupom(d.config);
    {
        // The wait cursor lasts only while the page is composed; the block ends before the preview
        // or print.
        CursorOcupado ocupado;
        MontarCupomModelo2Pedido(tp, d, cfg, QDateTime::currentDateTime());
    }
    imprimirModelo2(tp, cfg);
}

void acImprimirCupomModelo2Avulso(TTxtPrinter &tp, int idPedido, Money valorLancamento, Money valorRecebido)
{
    const DadosPedido d = CarregarDadosPedido(idPedido);
    if (!d.valido())
        return;
    const ConfigCupom cfg = LerConfigCupom(d.config);
    {
        CursorOcupado ocupado;
        MontarCupomModelo2Avulso(tp, d, cfg, valorLancamento, valorRecebido, QDateTime::currentDateTime());
    }
    imprimirModelo2(tp, cfg);
}
