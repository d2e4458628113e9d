#pragma once
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

// "Receber Pedido por Número": a number typed or read by a scanner starts a
// receipt by number; the prompt stays open for the next one, an empty Enter
// (or "0") closes it.
class TTelaLerNumero : public QDialog
{
    Q_OBJECT
public:
    // `receber` runs the receipt of the number typed (the main window's
    // acReceberPedidoPorNumero).
    explicit TTelaLerNumero(std::function<void(const QString &)> receber, QWidget *parent = nullptr);

    void botaoReceberClick();

    QLineEdit *edtNumero;
    QPushButton *botaoReceber, *botaoCancelar;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(const QString &)> m_receber;
};
