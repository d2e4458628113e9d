#pragma once
#include "core/settings/frameconfigbase.h"

#include <QList>

class DbGrid;
class QLabel;
class QListWidget;

// "Auxiliares": the lookup lists of auxiliar.db, one at a time, edited in a grid
// over the lookup module's free query (dmAux->qrySQL).
class TFrameTabelasAuxiliares : public TFrameConfigBase
{
    Q_OBJECT
public:
    explicit TFrameTabelasAuxiliares(QWidget *parent = nullptr);

    struct Tabela
    {
        QString entrada;   // as listed
        QString sql;
        QString coluna;    // the one column shown and edited
    };
    static const QList<Tabela> &Tabelas();

    // A click on an entry: loads its table, or refuses while a row is being
    // edited (the list then stays on the table shown). False when refused.
    bool lbListaClick(int linha);
    // The table shown; -1 when none.
    int linhaCarregada() const { return m_carregada; }
    // Ctrl+Del in the grid: asks, then deletes the current row.
    void ExcluirRegistroDaGrade();

    QListWidget *lbLista;
    DbGrid *gradeRegistros;
    QLabel *rotuloInfo;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_carregada = -1;
    bool m_voltando = false;
};
