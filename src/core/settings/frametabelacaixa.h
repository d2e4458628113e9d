#pragma once
#include "core/settings/frameconfigbase.h"

#include <QStringList>

class DataSet;
class DataSource;
class ConfigListaEscolhaDelegate;
class DbGrid;
class QPushButton;

// "Caixa": the cash-book histories (table HISTCAIXA) in a grid with pick lists,
// and "Padrão", which makes the current one this workstation's default history
// of receipts posted to the cash book.
class TFrameTabelaCaixa : public TFrameConfigBase
{
    Q_OBJECT
public:
    // historicos: dmZUV->dsHistoricoCaixa.
    explicit TFrameTabelaCaixa(DataSource *historicos, QWidget *parent = nullptr);

    // Every category of the list once (letter case ignored), sorted, blanks left out.
    static QStringList CategoriasCaixa(DataSet *catCaixa);
    // The pick list of the "Categoria" column.
    void DefinirCategorias(const QStringList &categorias);
    QStringList categorias() const;
    static QStringList DebitoCredito() { return {QStringLiteral("D"), QStringLiteral("C")}; }

    void bbLanctoPadraoClick();

    DbGrid *gradeHistorico;
    QPushButton *bbLanctoPadrao;

private:
    DataSource *m_historicos;
    ConfigListaEscolhaDelegate *m_categorias;
};
