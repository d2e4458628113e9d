#pragma once

#include "admin/auditoria/telalistaauditoria_consulta.h"
#include "platform/placement.h"

#include <QDialog>

class DataSource;
class DbDateEdit;
class DbGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

// The audit-log viewer: filters, the list of LOGS rows, export, and deletion of
// a period by an administrator. Works on dmZUV's qryLogs, which it closes when it
// closes. Opened modally and freed by its caller.
class TTelaListaAuditoria : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaListaAuditoria(QWidget *parent = nullptr);
    ~TTelaListaAuditoria() override;

    // Column titles and fields of the grid, in order.
    static QList<QPair<QString, QString>> ColunasGrade();

    // The filters as the widgets stand.
    FiltroAuditoria Filtro() const;

    void cbPeriodoClick();
    void botaoFiltrarClick();
    void dsConsultaDataChange();
    void botaoRefreshClick();
    void bbApagarClick();
    void botaoExportarClick();
    void FormResize();

    // The widgets, by the names translation and tests find them.
    QComboBox *cbxUsuarios, *cbxAcao, *cbxTabela;
    QCheckBox *cbPeriodo;
    DbDateEdit *dataInicial, *dataFinal;
    QRadioButton *rbASC, *rbDESC;
    QPushButton *botaoFiltrar, *botaoExportar, *botaoRefresh, *bbApagar, *bbImprimir, *botaoFechar;
    DbGrid *rdgLogins;
    QLabel *lbRegistros;
    QToolButton *navPrimeiro, *navAnterior, *navProximo, *navUltimo;
    DataSource *dsConsulta;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    void montarTela();
    void atualizarContador();

    FormPlacement FormPlacement1;
    bool m_fechada = false;
};
