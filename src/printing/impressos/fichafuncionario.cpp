/*
 * Lays out the one-page employee registration sheet on A4 in millimetres and shows it in the
 * preview for the current employee. The report reads a single data row that merges the employee's
 * fields with the company's EMPRESA_ fields. Each printed value is an expression that reads that
 * row by key when the report is built. The detail band stacks captioned fields row by row, the
 * summary adds the place, a blank date and two signature lines, and the page footer carries the
 * shared footer and the page number.
 */
#include "printing/impressos/fichafuncionario.h"

#include "core/data/dmzuv.h"
#include "platform/dataset/dataset.h"
#include "platform/report/reportpreview.h"
#include "printing/impressos/registroatual.h"
#include "printing/relatorios/cabecalhorelatorio.h"

using namespace Report;

namespace {

constexpr double kLargura = 180;   // A4 less 15 mm margins each side
// A caption of 3.5 mm plus a value of 5 mm makes 8.5 mm, leaving half a millimetre between rows.
constexpr double kLinha = 9;       // a caption over its value

// A caption in small letters over the value, both named after `nome`.
void campo(Band &b, const char *nome, const QString &rotulo, std::function<QString(const Context &)> valor, double x,
           double y, double largura)
{
    // Element names are the prefix plus nome. Later lookups such as qdtFuncoes and qdtObservacoes
    // depend on this naming.
    b.addLabel(QStringLiteral("qrl") + QLatin1String(nome), rotulo, {x, y, largura, 3.5}, Font{6});
    b.addExpression(QStringLiteral("qdt") + QLatin1String(nome), std::move(valor), {x, y + 3.5, largura, 5}, Font{9});
}

std::function<QString(const Context &)> f(const char *campo)
{
    // The field is read from the row by its key each time the expression is evaluated, as text.
    return [campo = QString::fromLatin1(campo)](const Context &c) { return c.text(campo); };
}

// Two fields in one value, the separator only when both hold something.
std::function<QString(const Context &)> par(const char *a, const char *b, const QString &sep)
{
    return [a = QString::fromLatin1(a), b = QString::fromLatin1(b), sep](const Context &c) {
        const QString x = c.text(a).trimmed(), y = c.text(b).trimmed();
        // Both parts are trimmed first. For example, "Rua A" and "12" give "Rua A, 12", while "Rua
        // A" and an empty number give just "Rua A".
        return x.isEmpty() || y.isEmpty() ? x + y : x + sep + y;
    };
}

} // namespace

ReportLayout TReportFichaFuncionario(const QVariantMap &funcionario, const QVariantMap &empresa, const QImage &foto)
{
    ReportLayout rep(QStringLiteral("Ficha de Registro"));
    rep.page.paperSize = QSizeF(210, 297);
    rep.page.margins = QMarginsF(15, 15, 15, 15);
    QVariantMap linha = funcionario;
    // Inserting one map into another replaces the values of keys present in both, so a company
    // value overwrites an employee value of the same key.
    linha.insert(empresa);
    // There is a single row, so the detail band prints once.
    rep.setRows(std::make_shared<ListRows>(QList<QVariantMap>{linha}));

    Band &d = rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 0);
    d.addLabel(QStringLiteral("qrlTitulo"), QStringLiteral("FICHA DE REGISTRO DE FUNCIONÁRIO"), {0, 0, kLargura, 8},
               Font{14, true}, Align::Center);

    // The company.
    double y = 10;
    // The frame runs from 9 to 37 mm and encloses the three company rows at 10, 19 and 28 mm.
    d.addFrame(QStringLiteral("qrsEmpresa"), {0, y - 1, kLargura, 3 * kLinha + 1});
    // The CNPJ is formatted once here from the company map and captured by value, instead of being
    // read from the row.
    const QString cnpj = CnpjImpresso(empresa.value(QStringLiteral("EMPRESA_CNPJ")));
    campo(d, "CNPJ", QStringLiteral("CNPJ"), [cnpj](const Context &) { return cnpj; }, 1, y, 40);
    campo(d, "Empresa", QStringLiteral("EMPRESA"), f("EMPRESA_RAZAOSOCIAL"), 43, y, 100);
    // The date is the context's printed time, formatted as day/month/year hours:minutes.
    campo(d, "Data", QStringLiteral("DATA"),
          [](const Context &c) { return c.printed.toString(QStringLiteral("dd/MM/yyyy hh:mm")); }, 145, y, 34);
    y += kLinha;
    campo(d, "EnderecoEmpresa", QStringLiteral("ENDEREÇO"), par("EMPRESA_ENDERECO", "EMPRESA_ENDNUMERO", ", "), 1, y, 110);
    campo(d, "BairroEmpresa", QStringLiteral("BAIRRO"), f("EMPRESA_BAIRRO"), 113, y, 66);
    y += kLinha;
    campo(d, "CidadeEmpresa", QStringLiteral("CIDADE"), f("EMPRESA_CIDADE"), 1, y, 80);
    campo(d, "UFEmpresa", QStringLiteral("UF"), f("EMPRESA_UF"), 83, y, 12);
    campo(d, "CEPEmpresa", QStringLiteral("CEP"), f("EMPRESA_CEP"), 97, y, 30);

    // The employee; the photo takes the top right corner.
    y += kLinha + 3;
    const double largura = 145;
    // The photo sits at x 148 to 180 mm and y 40 to 82 mm. The rows at 40 to 76 mm therefore stop
    // at 145 mm, and from the row at 85 mm the fields use the full 180 mm.
    d.addImage(QStringLiteral("QRImageFoto"), foto, {kLargura - 32, y, 32, 42});
    campo(d, "Registro", QStringLiteral("REGISTRO"), f("CODIGOMATRICULA"), 0, y, 30);
    campo(d, "Nome", QStringLiteral("NOME"), f("NOMEFUNCIONARIO"), 32, y, largura - 32);
    y += kLinha;
    campo(d, "Cargo", QStringLiteral("CARGO / FUNÇÃO"), f("CARGO"), 0, y, largura);
    y += kLinha;
    campo(d, "Endereco", QStringLiteral("ENDEREÇO"), par("ENDERECO", "ENDNUMERO", ", "), 0, y, 90);
    campo(d, "Bairro", QStringLiteral("BAIRRO"), f("BAIRRO"), 92, y, largura - 92);
    y += kLinha;
    campo(d, "Cidade", QStringLiteral("CIDADE"), f("CIDADE"), 0, y, 70);
    campo(d, "UF", QStringLiteral("UF"), f("UF"), 72, y, 12);
    campo(d, "CEP", QStringLiteral("CEP"), f("CEP"), 86, y, 30);
    y += kLinha;
    campo(d, "CTPS", QStringLiteral("CARTEIRA DE TRABALHO (CTPS)"), par("CTPS", "SERIECTPS", QStringLiteral(" Série ")), 0,
          y, 50);
    campo(d, "CPF", QStringLiteral("CPF"), f("CPF"), 52, y, 40);
    campo(d, "PIS", QStringLiteral("PIS"), f("PIS"), 94, y, largura - 94);
    y += kLinha;
    campo(d, "Identidade", QStringLiteral("IDENTIDADE"), f("IDENTIDADE"), 0, y, 45);
    campo(d, "Habilitacao", QStringLiteral("HABILITAÇÃO"), par("HABILITACAO", "CATEGORIAHABILITACAO", QStringLiteral(" - ")),
          47, y, 50);
    campo(d, "Nascimento", QStringLiteral("DATA DE NASCIMENTO"), f("DATANASCIMENTO"), 99, y, 35);
    campo(d, "Naturalidade", QStringLiteral("NATURALIDADE"), f("NATURALIDADE"), 136, y, 44);
    y += kLinha;
    campo(d, "NivelEscolar", QStringLiteral("NÍVEL ESCOLAR"), f("NIVELESCOLAR"), 0, y, 60);
    campo(d, "FormacaoEscolar", QStringLiteral("FORMAÇÃO ESCOLAR"), f("FORMACAOESCOLAR"), 62, y, 118);
    y += kLinha;
    campo(d, "Telefone", QStringLiteral("TELEFONE"), f("TELEFONE"), 0, y, 38);
    campo(d, "Celular", QStringLiteral("CELULAR"), f("CELULAR"), 40, y, 38);
    campo(d, "Email", QStringLiteral("E-MAIL"), f("EMAIL"), 80, y, 72);
    campo(d, "EstadoCivil", QStringLiteral("ESTADO CIVIL"), f("ESTADOCIVIL"), 154, y, 26);

    // The work.
    y += kLinha + 1;
    d.addLine(QStringLiteral("qrsTrabalho"), {0, y}, {kLargura, y});
    y += 1.5;
    campo(d, "Horario", QStringLiteral("HORÁRIO DE TRABALHO"), par("HORARIOENTRADA", "HORARIOSAIDA", QStringLiteral(" - ")),
          0, y, 40);
    campo(d, "Intervalo", QStringLiteral("INTERVALO"),
          par("HORARIODESCANSOINI", "HORARIODESCANSOFIM", QStringLiteral(" - ")), 42, y, 40);
    campo(d, "DiasTrabalhados", QStringLiteral("DIAS TRABALHADOS"), f("DIASEMANATRABALHO"), 84, y, 96);
    y += kLinha;
    campo(d, "Admissao", QStringLiteral("DATA ADMISSÃO"), f("DATAADMISSAO"), 0, y, 35);
    campo(d, "Demissao", QStringLiteral("DATA DEMISSÃO"), f("DATADEMISSAO"), 37, y, 35);
    campo(d, "TipoSalario", QStringLiteral("TIPO DE SALÁRIO"), f("TIPOSALARIO"), 74, y, 40);
    campo(d, "DiaPagto", QStringLiteral("DIA PAGTO."), f("DIAPAGTO"), 116, y, 25);
    y += kLinha;
    campo(d, "Banco", QStringLiteral("BANCO"), f("CODIGOBANCO"), 0, y, 30);
    campo(d, "Agencia", QStringLiteral("AGÊNCIA"), f("CODIGOAGENCIA"), 32, y, 30);
    campo(d, "ContaSalario", QStringLiteral("CONTA SALÁRIO"), f("NUMEROCONTA"), 64, y, 50);
    y += kLinha;
    campo(d, "Apelido", QStringLiteral("COGNOME/APELIDO"), f("APELIDO"), 0, y, 60);
    campo(d, "Situacao", QStringLiteral("SITUAÇÃO"), f("SITUACAO"), 62, y, 40);
    y += kLinha;
    campo(d, "Funcoes", QStringLiteral("FUNÇÕES"), f("FUNCAO"), 0, y, kLargura);
    // Up to two lines of duties.
    d.element(QStringLiteral("qdtFuncoes"))->wordWrap = true;
    // The value box becomes 8 mm tall instead of 5, which is why the next row moves down 4 mm more
    // than usual.
    d.element(QStringLiteral("qdtFuncoes"))->rect.setHeight(8);
    y += kLinha + 4;
    // Long remarks make the band grow; the signatures follow in the summary.
    campo(d, "Observacoes", QStringLiteral("OBSERVAÇÕES"), f("OBSERVACOES"), 0, y, kLargura);
    d.element(QStringLiteral("qdtObservacoes"))->wordWrap = true;
    d.element(QStringLiteral("qdtObservacoes"))->stretch = true;
    // The band ends one row below the remarks caption, just enough for the caption and its value.
    // Stretching lets it grow beyond that.
    d.height = y + kLinha;

    // The summary is 40 mm tall. The city and a blank date line sit at 8 mm, and the signature
    // lines at 30 mm with names centred beneath at 31 mm. The company signs on the left from 0 to
    // 80 mm and the employee on the right from 100 to 180 mm.
    Band &s = rep.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 40);
    s.addExpression(QStringLiteral("qrlLocalData"),
                    [](const Context &c) {
                        return c.text(QStringLiteral("EMPRESA_CIDADE"))
                               + QStringLiteral(",  ______ / ______ / __________");
                    },
                    {0, 8, kLargura, 5}, Font{9});
    s.addLine(QStringLiteral("qrsAssinaturaEmpresa"), {0, 30}, {80, 30});
    s.addLine(QStringLiteral("qrsAssinaturaFuncionario"), {100, 30}, {kLargura, 30});
    s.addExpression(QStringLiteral("qdtAssinaturaEmpresa"), f("EMPRESA_RAZAOSOCIAL"), {0, 31, 80, 5}, Font{8},
                    Align::Center);
    s.addExpression(QStringLiteral("qdtAssinaturaFuncionario"), f("NOMEFUNCIONARIO"), {100, 31, 80, 5}, Font{8},
                    Align::Center);

    Band &r = rep.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 7);
    // The footer helper gets the width left of the page number, 158 mm, and the company's trade
    // name.
    AdicionarRodapeZUV(r, kLargura - 22, empresa.value(QStringLiteral("EMPRESA_NOMEFANTASIA")).toString());
    // The footer rule is then redrawn straight across the full 180 mm at 0.5 mm.
    r.element(QStringLiteral("qrsLinhaRodape"))->rect = QRectF(QPointF(0, 0.5), QPointF(kLargura, 0.5));
    r.addLabel(QStringLiteral("qrlPag"), QStringLiteral("Pag.:"), {kLargura - 20, 1.5, 8, 4}, Font{7});
    // The page number is right-aligned in the last 12 mm, just after the "Pag.:" caption at 160
    // mm.
    r.addSystemData(QStringLiteral("qrsPagina"), SystemData::PageNumber, {kLargura - 12, 1.5, 12, 4}, Font{7},
                    Align::Right);
    return rep;
}

void ImprimirFichaFuncionario(const QImage &foto, QWidget *parent)
{
    // Uses the employee table's current record and the company record, requested with the EMPRESA_
    // prefix that the layout reads.
    ReportLayout rep = TReportFichaFuncionario(RegistroAtual(*dmZUV->tbFuncionario),
                                               RegistroEmpresa(QStringLiteral("EMPRESA_")), foto);
    Preview(rep.build(), parent);
}
