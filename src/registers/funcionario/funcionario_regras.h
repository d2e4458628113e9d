#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class DataSet;
class TdmZUV;

// Rules of the employee register that need no window.
namespace RegrasFuncionario {

// Inserts an employee: active, in the company's city and state.
void NovoFuncionario(DataSet &funcionarios);

// APELIDO := the first word of the name (empty for a one-word name).
void PreencherApelido(DataSet &funcionarios);

// Photos above this size ask first.
constexpr qint64 LimiteFotoBytes = 200 * 1024;
bool FotoAcimaDoLimite(qint64 tamanho);
QString PerguntaFotoGrande();

// Opens dmZUV's qrySQL on the banks ordered by name. With none: tells the
// user, closes it and answers false.
bool AbrirBancos(TdmZUV &dm);
// The current bank row's code and agency into the employee (edited when needed).
void AplicarBanco(DataSet &funcionarios, const DataSet &bancos);

// Couriers are the employees whose position, in upper case, is "ENTREGADOR".
bool EhEntregador(const QString &cargo);
// Their nicknames, in alphabetical order.
QStringList Entregadores(const QSqlDatabase &db);

} // namespace RegrasFuncionario
