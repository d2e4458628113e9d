/*
 * Writes and reads back small SQLite lookup files through a connection named "tst-auxiliar", which
 * each call opens and removes.
 */
#include "support/auxiliarteste.h"
#include "ground/sql.h"

#include <QFile>
#include <QSqlDatabase>

namespace {

// GravarAuxiliar creates the first `listas` names in this order, so `listas` must be between 0 and
// these 11 entries.
const char *const kListas[] = {"catcaixa", "formapagto", "divulga", "servicos", "statuspedido", "materiais",
                               "formatos", "cores", "unidades", "acabamentos", "horario"};

} // namespace

void GravarAuxiliar(const QString &arquivo, const QString &marca, int listas)
{
    // Removed first, so SQLite starts a new file instead of adding to an old one.
    QFile::remove(arquivo);
    {
        // The inner scope ends this handle before removeDatabase, which Qt expects once no copy of
        // the connection remains.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tst-auxiliar");
        db.setDatabaseName(arquivo);
        if (db.open()) {
            for (int i = 0; i < listas; ++i)
                Sql::exec(db, QString("CREATE TABLE %1 (nome TEXT)").arg(kListas[i]));
            // With listas 3, catcaixa, formapagto and divulga are created and `marca` goes into
            // catcaixa. With 0 there is no catcaixa, so a table named outra is made instead and
            // the file holds no mark.
            Sql::exec(db, listas > 0 ? "INSERT INTO catcaixa VALUES (?)" : "CREATE TABLE outra (nome TEXT)",
                      listas > 0 ? QVariantList{marca} : QVariantList{});
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("tst-auxiliar");
}

QString MarcaAuxiliar(const QString &arquivo)
{
    QString marca;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tst-auxiliar");
        db.setDatabaseName(arquivo);
        if (db.open())
            marca = Sql::scalar(db, "SELECT nome FROM catcaixa").toString();
        db.close();
    }
    QSqlDatabase::removeDatabase("tst-auxiliar");
    return marca;
}
