/*
 * Backs the delivery agenda with plain functions: the query for a period and an optional courier,
 * the courier choices, the conversion of an open calendar data set into Items, status colours,
 * settings kept in zuv.ini under [Agenda], and an HTML page of the shown days. The Items built by
 * Itens feed Html here and the planner's drawing, and Cabecalhos gives both the same day headers.
 * Stored settings are validated when read back, so a missing or bad entry falls back to a default.
 */
#include "orders/agenda/consultaagenda.h"

#include "ground/sql.h"
#include "ground/inifile.h"
#include "orders/listapedidos/consultapedidos.h"
#include "platform/dataset/dataset.h"
#include "printing/relatorios/periodo.h"

#include <QLocale>
#include <algorithm>

namespace ConsultaAgenda {

ConsultaRelatorio Montar(const QDate &inicio, const QDate &fim, const std::optional<QString> &entregador)
{
    ConsultaRelatorio c;
    // Both period ends are bound and BETWEEN includes them, so orders due on the last day are
    // listed.
    c.params.insert(QStringLiteral("INICIO"), inicio);
    c.params.insert(QStringLiteral("FIM"), fim);
    QString filtro;
    // The courier clause and its bound value are added together; without a courier neither
    // appears, so the statement never names an unbound parameter.
    if (entregador) {
        filtro = QStringLiteral(" AND (p.ENTREGADOR = :ENTREGADOR)");
        c.params.insert(QStringLiteral("ENTREGADOR"), *entregador);
    }
    c.sql = QStringLiteral("SELECT ") + ConsultaPedidos::ColunasPedidoCliente
            + QStringLiteral(" "
                "FROM pedidos p INNER JOIN cadastro c ON p.IDCADASTRO = c.IDCADASTRO "
                "WHERE p.DATAENTREGA BETWEEN :INICIO AND :FIM")
            + filtro + QStringLiteral(" ORDER BY p.DATAENTREGA, p.HORAENTREGA");
    return c;
}

QStringList Entregadores(const QSqlDatabase &db)
{
    QStringList l{QStringLiteral("TODOS")};
    // The job is compared in upper case against a bound value, so stored jobs in any case match;
    // blank nicknames are skipped, duplicates are kept.
    const auto linhas = Sql::records(db, QStringLiteral("SELECT APELIDO FROM FUNCIONARIOS WHERE UPPER(CARGO) = ? ORDER BY APELIDO"),
                                     {QStringLiteral("ENTREGADOR")});
    for (const QVariantMap &r : linhas) {
        const QString apelido = r.value(QStringLiteral("APELIDO")).toString().trimmed();
        if (!apelido.isEmpty())
            l << apelido;
    }
    l << QStringLiteral("Correios") << QStringLiteral("Transportadora");
    return l;
}

QList<Item> Itens(DataSet &cal)
{
    QList<Item> itens;
    // An inactive data set gives no items rather than reading rows.
    if (!cal.active())
        return itens;
    // A field the data set lacks yields a null variant, so that member stays 0, empty or invalid
    // instead of failing.
    const auto valor = [&cal](int row, const char *campo) {
        const Field *f = cal.findField(QLatin1String(campo));
        return f ? cal.valueAt(row, f->index()) : QVariant();
    };
    for (int r = 0; r < cal.recordCount(); ++r) {
        Item i;
        // The row is kept because rows without a valid start are skipped, so list positions and
        // data set rows can differ.
        i.linha = r;
        i.idPedido = valor(r, "IDPEDIDO").toInt();
        i.idCadastro = valor(r, "IDCADASTRO").toInt();
        i.titulo = valor(r, "NOME").toString();
        i.notas = valor(r, "Notes").toString();
        i.status = valor(r, "STATUS").toString();
        i.inicio = valor(r, "STARTTIME").toDateTime();
        i.fim = valor(r, "ENDTIME").toDateTime();
        if (!i.inicio.isValid())
            continue;
        itens << i;
    }
    return itens;
}

std::optional<QColor> CorStatus(const QString &status)
{
    // Matching is on the upper-cased status, so "entregue" and "Entregue" get the same colour; any
    // other status gives nullopt.
    const QString s = status.toUpper();
    // TColor values are $BBGGRR.
    if (s == QLatin1String("PROCESSANDO"))
        return QColor(0xCC, 0xE3, 0xCC);
    if (s == QLatin1String("ENTREGUE"))
        return QColor(0xBB, 0xE8, 0xFF);
    if (s == QLatin1String("CANCELADO"))
        return QColor(0xFF, 0xC6, 0xE2);
    if (s == QLatin1String("PENDENTE"))
        return QColor(0xFF, 0xFF, 0xA8);
    if (s == QLatin1String("FINALIZADO"))
        return QColor(0xD2, 0xD2, 0xD2);
    return std::nullopt;
}

QColor CorPadrao()
{
    return QColor(0xFF, 0xFF, 0x80);
}

PeriodoAgenda PeriodoGuardado(const QDate &hoje)
{
    const QDate i = LerDataCurta(LerIni(QStringLiteral("zuv"), QStringLiteral("Agenda"), QStringLiteral("DataInicial")));
    const QDate f = LerDataCurta(LerIni(QStringLiteral("zuv"), QStringLiteral("Agenda"), QStringLiteral("DataFinal")));
    // Both stored dates must parse; if either is missing or invalid the other is discarded too and
    // the window runs from a week before today to two weeks after.
    if (!i.isValid() || !f.isValid())
        return {hoje.addDays(-7), hoje.addDays(14)};
    return {i, f};
}

void GuardarPeriodo(const PeriodoAgenda &p)
{
    GravarIni(QStringLiteral("zuv"), {{QStringLiteral("Agenda"), QStringLiteral("DataInicial"), DataCurta(p.inicio)},
                                      {QStringLiteral("Agenda"), QStringLiteral("DataFinal"), DataCurta(p.fim)}});
}

int DiasValidos(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // Anything but 1, 2, 3, 5 or 7 becomes 5: "4", "abc" and an empty setting all give 5, while "
    // 7 " gives 7 after trimming.
    return ok && (n == 1 || n == 2 || n == 3 || n == 5 || n == 7) ? n : 5;
}

int DiasGuardados()
{
    return DiasValidos(LerIni(QStringLiteral("zuv"), QStringLiteral("Agenda"), QStringLiteral("ExibeDias")));
}

void GuardarDias(int dias)
{
    // The count is written as given; it is checked only when read back by DiasGuardados.
    GravarIni(QStringLiteral("zuv"), QStringLiteral("Agenda"), QStringLiteral("ExibeDias"), QString::number(dias));
}

QStringList Cabecalhos(const QDate &primeiro, int dias)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QStringList l;
    for (int i = 0; i < dias; ++i) {
        const QDate d = primeiro.addDays(i);
        // The locale's short day name loses any dots and gets an upper-case first letter before
        // the day and month are appended.
        QString dia = br.dayName(d.dayOfWeek(), QLocale::ShortFormat);
        dia.remove(QLatin1Char('.'));
        dia = dia.left(1).toUpper() + dia.mid(1);
        l << dia + QLatin1Char(' ') + d.toString(QStringLiteral("dd/MM"));
    }
    return l;
}

QString Html(const QDate &primeiro, int dias, const QList<Item> &itens, const QString &titulo)
{
    const QStringList cab = Cabecalhos(primeiro, dias);
    QString h = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + titulo.toHtmlEscaped()
                + QStringLiteral("</title>\n<style>table{border-collapse:collapse;width:100%}td,th{border:1px solid #999;"
                                 "vertical-align:top;padding:4px;font-family:sans-serif;font-size:10pt}"
                                 ".item{margin:2px 0;padding:3px;border:1px solid #666}</style></head><body>\n<h2>")
                + titulo.toHtmlEscaped() + QStringLiteral("</h2>\n<table><tr>");
    for (const QString &c : cab)
        h += QStringLiteral("<th>") + c.toHtmlEscaped() + QStringLiteral("</th>");
    h += QStringLiteral("</tr>\n<tr>");
    // Only items starting on one of the shown days appear, each in the single row's cell for its
    // start date.
    for (int d = 0; d < dias; ++d) {
        const QDate dia = primeiro.addDays(d);
        QList<Item> doDia;
        for (const Item &i : itens)
            if (i.inicio.date() == dia)
                doDia << i;
        // The stable sort keeps the input order for items with the same start time.
        std::stable_sort(doDia.begin(), doDia.end(), [](const Item &a, const Item &b) { return a.inicio < b.inicio; });
        h += QStringLiteral("<td>");
        for (const Item &i : doDia) {
            // Unknown statuses use the planner's default colour, written as #rrggbb by
            // QColor::name.
            const QColor cor = CorStatus(i.status).value_or(CorPadrao());
            h += QStringLiteral("<div class=\"item\" style=\"background:%1\"><b>").arg(cor.name())
                 + i.inicio.toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") + i.fim.toString(QStringLiteral("HH:mm"))
                 + QStringLiteral("</b><br>");
            QStringList linhas;
            // Note lines are split on carriage returns and each is escaped before being joined
            // with <br>, so no note text can add markup.
            for (const QString &l : i.notas.split(QLatin1Char('\r')))
                linhas << l.toHtmlEscaped();
            h += linhas.join(QStringLiteral("<br>")) + QStringLiteral("</div>");
        }
        h += QStringLiteral("</td>");
    }
    h += QStringLiteral("</tr></table>\n</body></html>\n");
    return h;
}

} // namespace ConsultaAgenda
