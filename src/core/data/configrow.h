#pragma once
#include <QSqlDatabase>
#include <QString>

class DataSet;

// Typed reading of the shop-wide settings row (the one CONFIG row, open as
// dmZUV->tbConfig). Values are read at the moment of use, never cached: another
// workstation's change shows after the row is refreshed.
class ConfigRow
{
public:
    explicit ConfigRow(DataSet *tbConfig);

    bool existe() const;                      // open and holding its row
    bool sim(const QString &coluna) const;    // yes/no columns: only "True" is yes
    QString texto(const QString &coluna) const;
    int inteiro(const QString &coluna, int padrao = 0) const;
    double numero(const QString &coluna) const;

    bool UsarSenhas() const { return sim(QStringLiteral("USARSENHAS")); }
    bool UsarLog() const { return sim(QStringLiteral("USARLOG")); }
    bool UsarNumAuto() const { return sim(QStringLiteral("USARNUMAUTO")); }
    bool UsarNumAutoEstoque() const { return sim(QStringLiteral("USARNUMAUTOESTOQUE")); }
    bool CepOnline() const { return sim(QStringLiteral("CEPONLINE")); }
    QString SiteCep() const { return texto(QStringLiteral("SITECEP")); }
    bool AtualizarAgenda() const { return sim(QStringLiteral("ATUALIZARAGENDA")); }
    bool SolicitarBackup() const { return sim(QStringLiteral("SOLICITARBACKUP")); }
    QString Idioma() const { return texto(QStringLiteral("IDIOMA")); }
    QString OrdemEstoque() const { return texto(QStringLiteral("ORDEMESTOQUE")); }
    int PrazoEntrega() const { return inteiro(QStringLiteral("PRAZOENTREGA")); }
    int PrazoPagtoPadrao() const { return inteiro(QStringLiteral("PRAZOPAGTOPADRAO")); }
    QString Versao() const { return texto(QStringLiteral("VERSAO")); }

    // Writes one column of the row (the data set's post writes only that column).
    void gravar(const QString &coluna, const QVariant &valor);

    enum class Contador { CodigoCliente, CodigoEstoque, NumeroPedido };
    // Takes the next automatic code in one statement, so two workstations taking a
    // code at the same moment get different codes.
    static int ProximoCodigo(const QSqlDatabase &db, Contador contador);

private:
    DataSet *m_tb;
};
