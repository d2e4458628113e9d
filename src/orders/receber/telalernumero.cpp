/*
 * Shows a small prompt where an order number is typed or scanned, and passes each number that is
 * not empty and not "0" to the receber callback, keeping the dialog open for the next one. The
 * Receber button and an Enter caught by the event filter on the line edit both go through
 * botaoReceberClick, so a scanner that ends its read with Enter receives without a click.
 */
#include "orders/receber/telalernumero.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/nomear.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TTelaLerNumero::TTelaLerNumero(std::function<void(const QString &)> receber, QWidget *parent)
    : QDialog(parent), m_receber(std::move(receber))
{
    setObjectName(QStringLiteral("TelaLerNumero"));
    setWindowTitle(QStringLiteral("Receber Pedido por Número"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Digite o Número do Pedido ou \nutilize o leitor de Código de Barras."), this));
    edtNumero = nomear(new QLineEdit(QStringLiteral("0"), this), "edtNumero");
    // Digits only; a pasted text that is not a number is refused by the search anyway.
    edtNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtNumero));
    QFont f = edtNumero->font();
    f.setPointSize(f.pointSize() + 6);
    edtNumero->setFont(f);
    raiz->addWidget(edtNumero);
    auto *botoes = new QHBoxLayout;
    botaoReceber = nomear(new QPushButton(QStringLiteral("Receber"), this), "botaoReceber");
    botaoCancelar = nomear(new QPushButton(QStringLiteral("Cancelar"), this), "botaoCancelar");
    // Neither button is auto-default, so Enter is handled only by the event filter and never falls
    // through to a button click.
    for (QPushButton *b : {botaoReceber, botaoCancelar})
        b->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(botaoReceber);
    botoes->addWidget(botaoCancelar);
    raiz->addLayout(botoes);
    connect(botaoReceber, &QPushButton::clicked, this, [this] { botaoReceberClick(); });
    connect(botaoCancelar, &QPushButton::clicked, this, &QDialog::reject);
    edtNumero->installEventFilter(this);
    edtNumero->selectAll();
}

void TTelaLerNumero::botaoReceberClick()
{
    const QString n = edtNumero->text().trimmed();
    // An empty entry or the initial "0" ends the session: the dialog closes as accepted.
    if (n.isEmpty() || n == QLatin1String("0")) {
        accept();
        return;
    }
    // After the callback returns, the field is cleared and refocused, so the next scan starts on
    // an empty entry.
    FieldDataLink::guarded([&] { m_receber(n); });
    edtNumero->clear();
    edtNumero->setFocus();
}

bool TTelaLerNumero::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtNumero && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            botaoReceberClick();
            // Returning true consumes the key, so the dialog's own Enter handling does not also
            // run.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
