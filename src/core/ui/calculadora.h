#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// A pocket calculator's logic: operations are applied in the order typed
// (2 + 3 × 4 = 20), "=" repeats nothing, "%" takes the percentage of the first
// operand for + and −, and a division by zero shows "Erro" until cleared.
// Numbers are shown the Brazilian way (decimal comma, no grouping).
class CalculadoraMotor
{
public:
    // One key: digits '0'-'9', ',' (or '.'), '+', '-', '*', '/', '=', '%',
    // 'C' (clear all), 'E' (clear entry), 'B' (backspace), 'N' (change sign).
    // Unknown keys are ignored.
    void tecla(QChar t);
    void teclas(const QString &sequencia);
    // Starts again with this number on the display (the next digit replaces it).
    void definir(double v);

    QString visor() const { return m_visor; }
    // The number on the display (0 while it shows "Erro").
    double valor() const;
    bool erro() const { return m_erro; }

    static QString formatar(double v);

private:
    void aplicarPendente(double operando);
    void mostrar(double v);

    QString m_visor = QStringLiteral("0");
    double m_acumulador = 0;
    QChar m_operador;            // null: none pending
    bool m_novaEntrada = true;   // the next digit starts a new number
    bool m_erro = false;
};

// The calculator window of Utilitários / Calculadora, also offered to other
// windows: "Ok" closes it with the displayed value in Valor().
class TCalculadora : public QDialog
{
    Q_OBJECT
public:
    explicit TCalculadora(QWidget *parent = nullptr);

    // Starts from this value (shown on the display).
    void setValor(double v);
    double Valor() const { return m_motor.valor(); }
    // Shows it modally; true when closed with "Ok".
    bool Execute();

    CalculadoraMotor &motor() { return m_motor; }
    QLineEdit *edtVisor;
    QPushButton *botaoOk;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pressionar(QChar t);

    CalculadoraMotor m_motor;
};
