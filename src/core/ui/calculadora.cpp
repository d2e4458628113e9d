/*
 * CalculadoraMotor keeps a calculator's state as display text, an accumulator, a pending operator
 * and two flags. Every key goes through tecla. It either edits the display text or folds the
 * displayed value into the accumulator through aplicarPendente. The display is read back as a
 * number by valor and written through mostrar and formatar, which enter the "Erro" state on
 * non-finite results. TCalculadora maps its buttons and keyboard keys to the same key characters
 * and copies the display text into its read-only field after each key.
 */
#include "core/ui/calculadora.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int kMaxDigitos = 15;
const QString kErro = QStringLiteral("Erro");
} // namespace

QString CalculadoraMotor::formatar(double v)
{
    if (!std::isfinite(v))
        return kErro;
    // At 1e15 and above, fixed notation would exceed the display, so 12 significant digits in 'g'
    // form are used; 1e16 becomes "1e+16".
    if (std::fabs(v) >= 1e15)
        return QString::number(v, 'g', 12).replace(QLatin1Char('.'), QLatin1Char(','));
    // Ten decimals hide binary noise (0,1 + 0,2 shows 0,3).
    QString t = QString::number(v, 'f', 10);
    // Trailing zeros and then a bare point are stripped: 2.5 gives "2.5000000000" and then "2,5",
    // and 3 gives "3".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A tiny negative result rounds to "-0"; for example -1e-12 becomes "-0.0000000000" and then
    // "-0", which is shown as "0".
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

double CalculadoraMotor::valor() const
{
    if (m_erro)
        return 0;
    QString t = m_visor;
    return t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

void CalculadoraMotor::mostrar(double v)
{
    if (!std::isfinite(v)) {
        m_erro = true;
        m_visor = kErro;
        return;
    }
    m_visor = formatar(v);
}

void CalculadoraMotor::aplicarPendente(double operando)
{
    // With no pending operator the operand itself becomes the new accumulator.
    double r = operando;
    if (m_operador == QLatin1Char('+'))
        r = m_acumulador + operando;
    else if (m_operador == QLatin1Char('-'))
        r = m_acumulador - operando;
    else if (m_operador == QLatin1Char('*'))
        r = m_acumulador * operando;
    else if (m_operador == QLatin1Char('/')) {
        // An exact zero divisor sets the error state without touching the accumulator.
        if (operando == 0) {
            m_erro = true;
            m_visor = kErro;
            return;
        }
        r = m_acumulador / operando;
    }
    m_acumulador = r;
    mostrar(r);
}

void CalculadoraMotor::tecla(QChar t)
{
    // A point is stored as a comma so that the display always uses the comma.
    if (t == QLatin1Char('.'))
        t = QLatin1Char(',');
    if (t == QLatin1Char('C')) {
        *this = CalculadoraMotor();
        return;
    }
    if (m_erro)
        return;   // only a clear leaves the error

    if (t.isDigit()) {
        // A new number replaces the display, and so does a digit typed over "0". "-0" keeps its
        // sign: "-0" followed by 5 gives "-5".
        if (m_novaEntrada || m_visor == QLatin1String("0"))
            m_visor.clear();
        else if (m_visor == QLatin1String("-0"))
            m_visor = QStringLiteral("-");
        // Only digits count toward the 15 allowed; the sign and the comma don't.
        int digitos = 0;
        for (QChar c : std::as_const(m_visor))
            digitos += c.isDigit() ? 1 : 0;
        if (digitos < kMaxDigitos)
            m_visor += t;
        m_novaEntrada = false;
    } else if (t == QLatin1Char(',')) {
        // A comma that starts a new number shows "0,".
        if (m_novaEntrada)
            m_visor = QStringLiteral("0");
        if (!m_visor.contains(QLatin1Char(',')))
            m_visor += t;
        m_novaEntrada = false;
    } else if (t == QLatin1Char('+') || t == QLatin1Char('-') || t == QLatin1Char('*') || t == QLatin1Char('/')) {
        // The pending operation runs only if a number was typed since the last operator, or if no
        // operator is pending. Trace of 2 + 3 × 4 =: "+" sets the accumulator to 2, "×" applies
        // 2+3 = 5, and "=" applies 5×4 = 20.
        if (!m_novaEntrada || m_operador.isNull()) {
            if (m_operador.isNull()) {
                m_acumulador = valor();
                mostrar(m_acumulador);
            } else {
                aplicarPendente(valor());
            }
        }
        // Two operators in a row: the last one counts.
        m_operador = t;
        m_novaEntrada = true;
    } else if (t == QLatin1Char('=')) {
        if (!m_operador.isNull())
            aplicarPendente(valor());
        m_operador = QChar();
        m_novaEntrada = true;
    } else if (t == QLatin1Char('%')) {
        const double x = valor();
        // For + and − the percentage is of the accumulator: 200 + 10 % shows 20, and "=" then
        // gives 220. For × and ÷ it is just x/100, so 200 × 10 % shows 0,1 and "=" gives 20.
        const bool soma = m_operador == QLatin1Char('+') || m_operador == QLatin1Char('-');
        mostrar(soma ? m_acumulador * x / 100.0 : x / 100.0);
        // Leaving the entry open lets the following operator or "=" use the percentage as its
        // operand.
        m_novaEntrada = false;
    } else if (t == QLatin1Char('E')) {
        // Clears the entry only; the accumulator and the pending operator stay.
        m_visor = QStringLiteral("0");
        m_novaEntrada = true;
    } else if (t == QLatin1Char('B')) {
        // Right after a result or an operator, the display isn't an entry being typed, so
        // backspace does nothing.
        if (!m_novaEntrada) {
            m_visor.chop(1);
            if (m_visor.isEmpty() || m_visor == QLatin1String("-"))
                m_visor = QStringLiteral("0");
        }
    } else if (t == QLatin1Char('N')) {
        // The sign is toggled on the text itself; "0" is left without a sign.
        if (m_visor != QLatin1String("0"))
            m_visor = m_visor.startsWith(QLatin1Char('-')) ? m_visor.mid(1) : QLatin1Char('-') + m_visor;
    }
}

void CalculadoraMotor::definir(double v)
{
    *this = CalculadoraMotor();
    // After the reset the entry flag is true, so the next digit replaces the value set here.
    mostrar(v);
}

void CalculadoraMotor::teclas(const QString &sequencia)
{
    for (QChar c : sequencia)
        tecla(c);
}

TCalculadora::TCalculadora(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Calculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto *raiz = new QVBoxLayout(this);
    edtVisor = new QLineEdit(this);
    edtVisor->setObjectName(QStringLiteral("edtVisor"));
    edtVisor->setReadOnly(true);
    // The field and all buttons refuse focus, so keys reach the dialog's keyPressEvent instead of
    // activating a focused button.
    edtVisor->setFocusPolicy(Qt::NoFocus);
    edtVisor->setAlignment(Qt::AlignRight);
    QFont f = edtVisor->font();
    f.setPointSize(f.pointSize() + 6);
    edtVisor->setFont(f);
    raiz->addWidget(edtVisor);

    // Caption, key, row, column.
    struct Botao { const char *legenda; char tecla; int linha, coluna; };
    static const Botao botoes[] = {
        {"C", 'C', 0, 0}, {"CE", 'E', 0, 1}, {"←", 'B', 0, 2}, {"÷", '/', 0, 3},
        {"7", '7', 1, 0}, {"8", '8', 1, 1}, {"9", '9', 1, 2}, {"×", '*', 1, 3},
        {"4", '4', 2, 0}, {"5", '5', 2, 1}, {"6", '6', 2, 2}, {"−", '-', 2, 3},
        {"1", '1', 3, 0}, {"2", '2', 3, 1}, {"3", '3', 3, 2}, {"+", '+', 3, 3},
        {"±", 'N', 4, 0}, {"0", '0', 4, 1}, {",", ',', 4, 2}, {"=", '=', 4, 3},
        {"%", '%', 5, 0},
    };
    auto *grade = new QGridLayout;
    for (const Botao &b : botoes) {
        auto *btn = new QPushButton(QString::fromUtf8(b.legenda), this);
        btn->setFocusPolicy(Qt::NoFocus);
        // Without auto-default no button grabs Enter, which keyPressEvent maps to "=".
        btn->setAutoDefault(false);
        btn->setMinimumSize(44, 36);
        const QChar t = QLatin1Char(b.tecla);
        // The key is captured by value for each button.
        connect(btn, &QPushButton::clicked, this, [this, t] { pressionar(t); });
        grade->addWidget(btn, b.linha, b.coluna);
    }
    botaoOk = new QPushButton(QStringLiteral("Ok"), this);
    botaoOk->setObjectName(QStringLiteral("botaoOk"));
    botaoOk->setFocusPolicy(Qt::NoFocus);
    botaoOk->setAutoDefault(false);
    connect(botaoOk, &QPushButton::clicked, this, &QDialog::accept);
    // "Ok" spans columns 1 to 3 of the last row, beside "%".
    grade->addWidget(botaoOk, 5, 1, 1, 3);
    raiz->addLayout(grade);

    edtVisor->setText(m_motor.visor());
}

void TCalculadora::setValor(double v)
{
    m_motor.definir(v);
    edtVisor->setText(m_motor.visor());
}

bool TCalculadora::Execute()
{
    return exec() == QDialog::Accepted;
}

void TCalculadora::pressionar(QChar t)
{
    m_motor.tecla(t);
    edtVisor->setText(m_motor.visor());
}

void TCalculadora::keyPressEvent(QKeyEvent *event)
{
    const QString texto = event->text();
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // Enter calculates and never accepts; only the "Ok" button closes the dialog with a value.
        pressionar(QLatin1Char('='));
        return;
    case Qt::Key_Backspace:
        pressionar(QLatin1Char('B'));
        return;
    case Qt::Key_Delete:
        // Delete clears everything, as the "C" button does.
        pressionar(QLatin1Char('C'));
        return;
    case Qt::Key_Escape:
        // Escape goes to QDialog, which rejects the dialog.
        QDialog::keyPressEvent(event);
        return;
    default:
        break;
    }
    // Only a single typed character from this set counts as a key; '.' is turned into ',' by
    // tecla.
    if (texto.size() == 1 && QStringLiteral("0123456789,.+-*/=%").contains(texto.at(0))) {
        pressionar(texto.at(0));
        return;
    }
    QDialog::keyPressEvent(event);
}
