/*
 * Gives typed reads of the single settings row through a DataSet. Every reader returns a fallback
 * when the set is missing, closed or empty or the column is absent: an empty string, padrao, 0.0
 * or false. gravar writes through edit and post. ProximoCodigo bypasses the set and updates the
 * database directly.
 */
#include "core/data/configrow.h"
#include "ground/sql.h"
#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"

ConfigRow::ConfigRow(DataSet *tbConfig) : m_tb(tbConfig) {}

bool ConfigRow::existe() const
{
    return m_tb && m_tb->active() && !m_tb->isEmpty();
}

bool ConfigRow::sim(const QString &coluna) const
{
    // The comparison is case-sensitive, so "true" or "TRUE" read as no.
    return texto(coluna) == QLatin1String("True");
}

QString ConfigRow::texto(const QString &coluna) const
{
    if (!existe())
        return QString();
    const Field *f = m_tb->findField(coluna);
    return f ? f->asString() : QString();
}

int ConfigRow::inteiro(const QString &coluna, int padrao) const
{
    if (!existe())
        return padrao;
    const Field *f = m_tb->findField(coluna);
    // A null or unparsable value, for example "12a", gives padrao.
    if (!f || f->isNull())
        return padrao;
    bool ok = false;
    const int v = f->value().toInt(&ok);
    return ok ? v : padrao;
}

double ConfigRow::numero(const QString &coluna) const
{
    if (!existe())
        return 0.0;
    const Field *f = m_tb->findField(coluna);
    return f ? f->asFloat() : 0.0;
}

void ConfigRow::gravar(const QString &coluna, const QVariant &valor)
{
    // Unlike the readers, writing to a missing row throws instead of falling back.
    if (!existe())
        throw ZuvError(QStringLiteral("As configurações não estão abertas."));
    m_tb->edit();
    try {
        m_tb->fieldByName(coluna)->setValue(valor);
        m_tb->post();
    } catch (...) {
        // A failed write cancels the edit only if it is still pending, then rethrows the original
        // exception.
        if (m_tb->isEditing())
            m_tb->cancel();
        throw;
    }
}

int ConfigRow::ProximoCodigo(const QSqlDatabase &db, Contador contador)
{
    // Column names come from this fixed list only.
    const char *coluna = contador == Contador::CodigoCliente   ? "NUMERACAOCOD"
                         : contador == Contador::CodigoEstoque ? "NUMERACAOESTOQ"
                                                               : "NUMERACAOPEDIDO";
    // COALESCE makes a NULL counter start at 1, and RETURNING gives the new value. An empty CONFIG
    // table returns no row, which the check below reports.
    const QVariant v = Sql::scalar(db, QStringLiteral("UPDATE CONFIG SET %1 = COALESCE(%1, 0) + 1 RETURNING %1")
                                           .arg(QString::fromLatin1(coluna)));
    if (!v.isValid())
        throw DbError(QStringLiteral("A linha de configurações não existe no banco de dados."));
    return v.toInt();
}
