/*
 * Declares the contract register dialog. It holds the widgets montarTela creates as public members
 * next to the handlers connected to them, plus the two data sources taken from dmZUV. A
 * FormPlacement keyed "TelaContrato" is restored by FormCreate. Three private flags track the
 * first show, the one-time save on close and the loading of preferences. TelaContrato is a global
 * pointer, defined as null.
 */
#pragma once

#include "platform/placement.h"

#include <QDialog>

class DataSource;
class DbEdit;
class DbMemo;
class DbNavigator;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Cadastro de Contratos": contract templates (dmZUV's tbContrato) with their
// clauses (tbClausula), and the contract printout's preferences of this
// workstation. Opened modally.
class TTelaContrato : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaContrato(QWidget *parent = nullptr);
    ~TTelaContrato() override;

    void seFonteChange();
    void bbInsereConClick();
    void bbConfirmaConClick();
    void bbCancelaConClick();
    void bbExcluiConClick();
    void dsContratoDataChange();
    void bbInsereClaClick();
    void bbConfirmaClaClick();
    void bbCancelaClaClick();
    void bbExcluiClaClick();
    void dsClausulaDataChange();
    void rdcbTextoFinalButtonClick();
    void rdcbObjetoButtonClick();

    QLabel *lbQuantCon, *lbQuantCla, *lbObjeto;
    DbNavigator *navContrato, *navClausula;
    DbEdit *dbeTitulo, *rdcbObjeto, *rdcbTextoFinal, *dbeNumeroClausula, *dbeTituloClausula;
    DbMemo *dbmTextoInicial, *dbmTextoClausula;
    QPushButton *bbInsereCon, *bbConfirmaCon, *bbCancelaCon, *bbExcluiCon;
    QPushButton *bbInsereCla, *bbConfirmaCla, *bbCancelaCla, *bbExcluiCla, *bbFechar;
    QRadioButton *rbImpContratante, *rbImpNome;
    QCheckBox *cbTestemunha;
    QSpinBox *seFonte;
    DataSource *dsContrato, *dsClausula;
    FormPlacement FormPlacement1;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montarTela();
    void FormCreate();
    void FormClose();
    void editarTexto(const QString &campo, const QString &moldura);
    // Set on the first show, so the translation runs only once.
    bool m_mostrado = false;
    // Set by the first FormClose, which both done and the destructor call.
    bool m_fechada = false;
    // True while FormCreate fills the preference widgets, so seFonteChange writes nothing then.
    bool m_lendo = false;
};

extern TTelaContrato *TelaContrato;
