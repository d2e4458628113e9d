#pragma once

#include <QDialog>

class DataSet;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Moves `dataSet` to the next record, from the first one (doInicio) or from the
// one after the current, whose field `campo` holds `texto` anywhere (modo) or at
// its start; letters a to z compare regardless of case, accented letters as they
// are. Found: true, on the match. Not found (or a closed or missing data set):
// false, where it was.
bool LocalizarRegistro(bool doInicio, DataSet *dataSet, const QString &campo, bool modo, const QString &texto);

// Find-next box over DataSetPesquisa's field ParametroTexto (shared parameters).
// It stays open after a match, so each "Localizar" steps to the next one.
class TTelaLocalizar : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaLocalizar(QWidget *parent = nullptr);

    void FormShow();
    void FormClose();
    void bbLocalizarClick();
    void CancelBtnClick();
    void lbInicioClick();

    QLineEdit *edtLoc;
    QCheckBox *cbPos;
    QPushButton *bbLocalizar, *CancelBtn;
    QLabel *lbInicio;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
