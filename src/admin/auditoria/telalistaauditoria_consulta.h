#pragma once

#include "platform/dataset/consultasql.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The audit-log viewer without its widgets: the list's statement, the period
// deletion, the filter lists and the settings of zuv.ini [Auditoria].

inline const QString TodosUsuarios = QStringLiteral("Todos");
inline const QString TodasAcoes = QStringLiteral("Todas");
inline const QString TodasTabelas = QStringLiteral("Todas");

struct FiltroAuditoria
{
    QString usuario = TodosUsuarios;
    QString acao = TodasAcoes;
    QString tabela = TodasTabelas;
    bool periodo = false;
    QDate inicio;
    QDate fim;
    bool ascendente = false;
};

// SELECT over LOGS with the chosen filters, ordered by time. Values are bound;
// action and user compare upper-cased on both sides, so accented letters match.
ConsultaSql MontarConsultaAuditoria(const FiltroAuditoria &filtro);

// Deletes the rows whose date lies in the period (both days included); answers
// how many went.
int ApagarLogsPeriodo(const QSqlDatabase &db, const QDate &inicio, const QDate &fim);

// "dd.MM.yyyy-dd.MM.yyyy": the record text of the deletion's audit row.
QString TextoPeriodoAuditoria(const QDate &inicio, const QDate &fim);

// The action filter's fixed items, "Todas" first.
QStringList AcoesAuditoria();
// "Todos" and the login of every user, in the order the database gives them.
QStringList UsuariosAuditoria(const QSqlDatabase &db);
// "Todas" and the user tables in lower case and name order, without the
// security, settings and log tables.
QStringList TabelasAuditoria(const QSqlDatabase &db);

// zuv.ini [Auditoria]: a stored date of the period (today when missing or not a
// date), the stored period, and the order ("1" ascending).
QDate LerDataAuditoria(const QString &chave);
void GravarPeriodoAuditoria(const QDate &inicio, const QDate &fim);
bool OrdemAuditoriaAscendente();

// "auditoria_" and the day's date as digits (ddMMyyyy).
QString NomeArquivoAuditoria(const QDate &dia);
