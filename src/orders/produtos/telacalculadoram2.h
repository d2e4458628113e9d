#pragma once
#include "ground/money.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Calculadora m2": two sides in whole centimetres, their lengths in m, mm and
// inches, the area and its price for the given unit price. Hands the area and
// the sides back through CalculadoraM2's variables.
class TTelaCalculadoraM2 : public QDialog
{
    Q_OBJECT
public:
    // `valorVenda`: the unit price of the product the area is priced with.
    explicit TTelaCalculadoraM2(Money valorVenda, QWidget *parent = nullptr);

    void PBNumEdit1Change();
    void PBNumEdit2Change();
    void bbConfirmarClick();

    QLineEdit *PBNumEdit1, *PBNumEdit2;
    QLabel *lbMetro2, *lbMetro3, *lbMilimetro2, *lbMilimetro3, *lbPolegada2, *lbPolegada3;
    QLabel *lbM2, *lbValor;
    QPushButton *bbConfirmar, *bbCancelar;

public slots:
    void done(int r) override;

private:
    void montarTela();
    void ladoMudou(QLineEdit *lado, QLabel *metro, QLabel *milimetro, QLabel *polegada);

    Money m_valorVenda;
};
