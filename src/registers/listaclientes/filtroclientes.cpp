/*
 * Holds the customer list's logic that needs no widgets. It lists the filter fields and their
 * fixed values, and Montar turns a field and a value into a bound SELECT on cadastro. It also
 * names the export file, maps window width to grid columns, flags restricted rows, and gives the
 * label sheet sizes, text positions and inner margins kept in zuv.ini. Each function here works on
 * its own arguments and the ini file and shares no state.
 */
#include "registers/listaclientes/filtroclientes.h"

#include "ground/sql.h"
#include "ground/inifile.h"

namespace FiltroClientes {

QStringList Campos()
{
    // The screen fills its field combo in this order and saves the chosen index, so reordering the
    // list changes which field a saved index restores.
    return {QStringLiteral("TIPOPESSOA"), QStringLiteral("ENDERECO"), QStringLiteral("BAIRRO"),
            QStringLiteral("CIDADE"),     QStringLiteral("SEGMENTO"), QStringLiteral("SITUACAO"),
            QStringLiteral("ENVIAREMAIL"), QStringLiteral("DATACADASTRO"), QStringLiteral("CPF_CNPJ")};
}

QStringList Opcoes(const QString &campo)
{
    if (campo == QLatin1String("TIPOPESSOA"))
        return {QStringLiteral("FÍSICA"), QStringLiteral("JURÍDICA")};
    if (campo == QLatin1String("SITUACAO"))
        return {QStringLiteral("Efetivo"), QStringLiteral("Preferencial"), QStringLiteral("Potencial"),
                QStringLiteral("Inativo"), QStringLiteral("Liberado"),     QStringLiteral("Restrito"),
                QStringLiteral("Bloqueado")};
    if (campo == QLatin1String("SEGMENTO"))
        return {QStringLiteral("Cliente Simples"), QStringLiteral("Cliente Especial"), QStringLiteral("Comércio"),
                QStringLiteral("Indústria"), QStringLiteral("Serviços")};
    if (campo == QLatin1String("DATACADASTRO"))
        return {QStringLiteral("Dia"), QStringLiteral("Semana"), QStringLiteral("Mês"), QStringLiteral("Ano")};
    if (campo == QLatin1String("ENVIAREMAIL"))
        return {QStringLiteral("SIM"), QStringLiteral("NÃO")};
    // An empty list tells both Montar and the screen that the field is typed in, not chosen.
    return {};
}

namespace {
const QString kBase = QStringLiteral("SELECT * FROM cadastro WHERE ");

// Backslash is doubled first, so the escapes added next for % and _ are not doubled again; e.g.
// "50%_a" becomes "50\%\_a".
QString escaparLike(QString t)
{
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('%'), QLatin1String("\\%"));
    t.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return t;
}
} // namespace

ConsultaRelatorio Montar(const QString &campo, const QString &valor, const QDate &hoje)
{
    ConsultaRelatorio c;
    // An unknown field or a blank value yields a ConsultaRelatorio with empty sql, which callers
    // treat as "no filter".
    if (!Campos().contains(campo) || valor.trimmed().isEmpty())
        return c;
    const QStringList opcoes = Opcoes(campo);
    QString cond;
    // ENVIAREMAIL has options but is handled before the generic option branch because it compares
    // against the stored text 'True' rather than the shown word.
    if (campo == QLatin1String("ENVIAREMAIL")) {
        // Rows never set count as "no".
        if (valor == QLatin1String("SIM"))
            cond = QStringLiteral("ENVIAREMAIL = 'True'");
        else if (valor == QStringLiteral("NÃO"))
            cond = QStringLiteral("ENVIAREMAIL IS DISTINCT FROM 'True'");
        else
            return c;
    } else if (campo == QLatin1String("DATACADASTRO")) {
        QDate ini, fim;
        if (valor == QLatin1String("Dia")) {
            ini = fim = hoje;
        } else if (valor == QLatin1String("Semana")) {
            // dayOfWeek runs from 1 (Monday) to 7 (Sunday), and % 7 turns Sunday into 0. A
            // Wednesday (3) steps back 3 days and a Sunday stays put, so the week is Sunday to
            // Saturday.
            ini = hoje.addDays(-(hoje.dayOfWeek() % 7));   // Sunday
            fim = ini.addDays(6);
        } else if (valor == QStringLiteral("Mês")) {
            ini = QDate(hoje.year(), hoje.month(), 1);
            // The first of the next month minus one day gives the month's last day, whatever its
            // length (28 to 31).
            fim = ini.addMonths(1).addDays(-1);
        } else if (valor == QLatin1String("Ano")) {
            ini = QDate(hoje.year(), 1, 1);
            fim = QDate(hoje.year(), 12, 31);
        } else {
            return c;
        }
        cond = QStringLiteral("DATACADASTRO BETWEEN :INICIO AND :FIM");
        c.params.insert(QStringLiteral("INICIO"), ini);
        c.params.insert(QStringLiteral("FIM"), fim);
    } else if (!opcoes.isEmpty()) {
        // A value outside the field's fixed list is refused rather than sent to the database.
        if (!opcoes.contains(valor))
            return c;
        cond = campo + QStringLiteral(" = :VALOR");
        c.params.insert(QStringLiteral("VALOR"), valor);
    } else {
        // Typed fields match as a prefix ignoring case. The trailing % is added after escaping, so
        // only that one acts as a wildcard.
        cond = QStringLiteral("UPPER(") + campo + QStringLiteral(") LIKE UPPER(:VALOR) ESCAPE '\\'");
        c.params.insert(QStringLiteral("VALOR"), escaparLike(valor) + QLatin1Char('%'));
    }
    // No filter uses the name index: a scan (or the filter's own index) and a sort
    // beat walking every name in order.
    c.sql = kBase + cond + QStringLiteral(" ORDER BY ") + Sql::ordemSemIndice(QStringLiteral("NOME"));
    return c;
}

ConsultaRelatorio PorLetra(const QString &letra)
{
    ConsultaRelatorio c;
    // The letter is bound as given and is not checked.
    c.sql = kBase + QStringLiteral("NOME STARTING WITH :LETRA ORDER BY NOME");
    c.params.insert(QStringLiteral("LETRA"), letra);
    return c;
}

QString NomeArquivo(const QString &valor, const QDate &hoje)
{
    return QStringLiteral("ListaClientes_") + valor + QLatin1Char('_') + hoje.toString(QStringLiteral("ddMMyyyy"));
}

ColunasVisiveis ColunasPorLargura(int w)
{
    ColunasVisiveis c;
    // The bands are checked from widest down, so exactly 1200 falls in the second band. Widths
    // from 810 to 900 leave altera false and nothing changes.
    if (w > 1200) {
        c.altera = true;
        c.mostrar = {5, 6, 7, 8, 9, 10};
        c.larguras = {{6, 115}, {7, 70}, {8, 200}, {9, 120}, {10, 100}};
    } else if (w > 1050) {
        c.altera = true;
        c.mostrar = {5, 6, 7, 8};
        c.esconder = {9, 10};
        c.larguras = {{2, 115}, {6, 115}, {7, 70}, {8, 190}};
    } else if (w > 900) {
        c.altera = true;
        c.mostrar = {5, 6};
        c.esconder = {7, 8, 9, 10};
        c.larguras = {{5, 140}, {6, 120}};
    } else if (w < 810) {
        c.altera = true;
        c.esconder = {6, 7, 8, 9, 10};
    }
    return c;
}

bool Restrito(const QString &situacao)
{
    return situacao.compare(QLatin1String("Restrito"), Qt::CaseInsensitive) == 0
           || situacao.compare(QLatin1String("Bloqueado"), Qt::CaseInsensitive) == 0;
}

FolhaEtiquetas Folha(bool carta)
{
    FolhaEtiquetas f;
    if (carta) {
        f.titulo = QStringLiteral("Etiquetas Carta");
        f.papel = QSizeF(215.9, 279.4);
        f.margens = QMarginsF(4.8, 12.7, 4.8, 12.0);
        f.espaco = 3.1;
        f.etiqueta = QSizeF(66.7, 25.4);
        f.linhas = 10;
    } else {
        f.titulo = QStringLiteral("Etiquetas A4");
        f.papel = QSizeF(210, 297);
        f.margens = QMarginsF(7.2, 8.8, 7.2, 8.0);
        f.espaco = 2.6;
        f.etiqueta = QSizeF(63.5, 25.4);
        f.linhas = 11;
    }
    // The A4 sheet's figures add up to 0.1 mm over the paper: the labels and
    // gaps are the sheet's, so the right margin gives way.
    f.margens.setRight(f.papel.width() - f.margens.left() - f.colunas * f.etiqueta.width() - (f.colunas - 1) * f.espaco);
    return f;
}

bool FolhaCarta()
{
    // Any value other than "Carta", including a missing key, chooses A4.
    return LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("EtiquetaTamanho")) == QLatin1String("Carta");
}

QList<PosicaoEtiqueta> Posicoes(int T, int L, bool carta)
{
    return {
        {QStringLiteral("qrdbNome"), QStringLiteral("NOME"), {}, QPointF(L, T)},
        {QStringLiteral("qrdbEndereco"), QStringLiteral("ENDERECO"), {}, QPointF(L, T + 20)},
        {QStringLiteral("qrlNumero"), {}, QStringLiteral("Nº:"), QPointF(L, T + 38)},
        {QStringLiteral("qrdbEndNumero"), QStringLiteral("ENDNUMERO"), {}, QPointF(L + 20, T + 38)},
        {QStringLiteral("qrdbEndComplemento"), QStringLiteral("ENDCOMPLEMENTO"), {}, QPointF(L + 66, T + 38)},
        {QStringLiteral("qrlSeparador"), {}, QStringLiteral("-"), QPointF(L + 119, T + 38)},
        {QStringLiteral("qrdbBairro"), QStringLiteral("BAIRRO"), {}, QPointF(L + 132, T + 38)},
        {QStringLiteral("qrdbCEP"), QStringLiteral("CEP"), {}, QPointF(L, T + 56)},
        {QStringLiteral("qrdbCidade"), QStringLiteral("CIDADE"), {}, QPointF(L + 56, T + 56)},
        {QStringLiteral("qrdbUF"), QStringLiteral("UF"), {}, QPointF(L + (carta ? 212 : 199), T + 56), true},
    };
}

int MargemEtiqueta(const QString &chave, int padrao)
{
    bool ok = false;
    // The value is trimmed before parsing, so " 12 " reads as 12. A missing or non-numeric value
    // fails and falls through to the default.
    const int v = LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), chave).trimmed().toInt(&ok);
    if (ok)
        return v;
    // The default is written back, so later reads find a number in the file.
    GravarIni(QStringLiteral("zuv"), QStringLiteral("Config"), chave, QString::number(padrao));
    return padrao;
}

} // namespace FiltroClientes
