/*
 * Defines the user editor dialog. The constructor lays out login, full name, two masked password
 * edits, a one-key access level with its name beside it, read-only counters and dates, and yes/no
 * groups for enabled and administrator. Carregar copies a user in and fills the widgets, and
 * Usuario and Senha read them back. btnOKClick checks that the two passwords match before handing
 * the dialog to the Gravar callback, which decides whether it closes.
 */
#include "core/security/edituserform.h"
#include "core/security/password.h"
#include "core/security/securitywidgets.h"
#include "ground/translation.h"
#include "ground/prompt.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The level takes only the keys 1 to 5, each replacing what was there; moving
// between controls still works.
class EditNivel : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    // A key that types exactly one character from 1 to 5, without Ctrl, replaces the whole text,
    // and setText emits textChanged so the level name beside it updates. Backspace, Delete,
    // letters and Ctrl shortcuts such as paste are all discarded, so the keyboard can neither
    // empty the edit nor give it other text.
    void keyPressEvent(QKeyEvent *e) override
    {
        const QString t = e->text();
        if (t.size() == 1 && t[0] >= QLatin1Char('1') && t[0] <= QLatin1Char('5') && !(e->modifiers() & Qt::ControlModifier)) {
            setText(t);
            return;
        }
        switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            e->ignore();   // to the dialog
            return;
        default:
            e->accept();   // discarded
        }
    }
};

QString dataHora(const QDateTime &data, const QTime &hora)
{
    // Empty for an invalid stamp or a year before 1900. A valid date with a valid time gives
    // "dd/MM/yyyy hh:mm"; with an invalid time, only the date is given.
    if (!data.isValid() || data.date().year() < 1900)
        return QString();
    QString s = data.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (hora.isValid())
        s += QLatin1Char(' ') + hora.toString(QStringLiteral("hh:mm"));
    return s;
}

// The Sim and Não buttons go back through the references. The exclusive button group, owned by the
// box, lets at most one of the two be checked.
QGroupBox *simNao(QWidget *pai, const char *nome, const QString &titulo, QRadioButton *&sim, QRadioButton *&nao)
{
    auto *g = new QGroupBox(titulo, pai);
    g->setObjectName(QLatin1String(nome));
    sim = new QRadioButton(QStringLiteral("Sim"), g);
    nao = new QRadioButton(QStringLiteral("Não"), g);
    auto *grupo = new QButtonGroup(g);
    grupo->addButton(sim);
    grupo->addButton(nao);
    auto *l = new QHBoxLayout(g);
    l->addWidget(sim);
    l->addWidget(nao);
    return g;
}

} // namespace

TfrmEditUser::TfrmEditUser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditUser"));
    setWindowTitle(QStringLiteral("Alterar Usuário"));
    MolduraDialogo(this);

    auto edit = [this](const char *nome, int tamanho) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(tamanho);
        return e;
    };
    auto valor = [this](const char *nome) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    txtUsername = edit("txtUsername", TSegBindary::MaxLoginName);
    EntradaMaiuscula(txtUsername);
    txtFullName = edit("txtFullName", 50);
    txtPassword = edit("txtPassword", 128);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPasswordVerify = edit("txtPasswordVerify", 128);
    txtPasswordVerify->setEchoMode(QLineEdit::Password);
    labAccessCount = valor("labAccessCount");
    labCreatedDate = valor("labCreatedDate");
    labLastAccess = valor("labLastAccess");
    txtNivel = new EditNivel(this);
    txtNivel->setObjectName(QStringLiteral("txtNivel"));
    txtNivel->setMaxLength(1);
    txtNivel->setFixedWidth(30);
    txtNivel->setToolTip(QStringLiteral("1 - Somente Leitura\n2 - Gravar dados\n3 – Excluir dados\n4 e 5 - Livre"));
    LabelLevel = valor("LabelLevel");
    LabelLevel->setText(QStringLiteral("--"));
    cbEnabled = simNao(this, "cbEnabled", QStringLiteral(" Ativo "), cbEnabledSim, cbEnabledNao);
    cbAdmin = simNao(this, "cbAdmin", QStringLiteral(" Privilégios de Administrador "), cbAdminSim, cbAdminNao);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *g = new QGridLayout;
    int linha = 0;
    // Each call fills the next grid row, counted in linha, which is captured by reference. The
    // label goes in column 0 with the field as its buddy, and the field in column 1, with an
    // optional extra widget to its right. The call order below is the on-screen row order.
    auto rotulo = [&](const QString &texto, QWidget *campo, QWidget *extra = nullptr) {
        auto *l = new QLabel(texto, this);
        l->setBuddy(campo);
        g->addWidget(l, linha, 0);
        if (extra) {
            auto *h = new QHBoxLayout;
            h->addWidget(campo);
            h->addWidget(extra);
            h->addStretch();
            g->addLayout(h, linha, 1);
        } else {
            g->addWidget(campo, linha, 1);
        }
        ++linha;
    };
    rotulo(QStringLiteral("Usuário:"), txtUsername);
    rotulo(QStringLiteral("Nome completo:"), txtFullName);
    rotulo(QStringLiteral("Senha:"), txtPassword);
    rotulo(QStringLiteral("Repetir senha:"), txtPasswordVerify);
    rotulo(QStringLiteral("Nível de acesso:"), txtNivel, LabelLevel);
    rotulo(QStringLiteral("Acessos:"), labAccessCount);
    rotulo(QStringLiteral("Data de Criação:"), labCreatedDate);
    rotulo(QStringLiteral("Último Acesso:"), labLastAccess);
    auto *radios = new QHBoxLayout;
    radios->addWidget(cbEnabled);
    radios->addWidget(cbAdmin);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancel);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(g);
    raiz->addLayout(radios);
    raiz->addLayout(botoes);
    // The width is fixed at 400 and the height comes from the completed layout, so this must
    // follow every row.
    setFixedSize(400, sizeHint().height());

    connect(txtNivel, &QLineEdit::textChanged, this, &TfrmEditUser::txtNivelChange);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditUser::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditUser::Carregar(const SegUsuario &usuario, bool novo)
{
    // The stored copy keeps every field the form does not show, so Usuario hands those fields back
    // unchanged.
    m_usuario = usuario;
    m_novo = novo;
    // A new user gets the defaults and creation stamps from the current clock; an existing user's
    // values are shown as loaded.
    if (novo) {
        m_usuario.Enabled = true;
        m_usuario.Admin = false;
        m_usuario.Nivel = QStringLiteral("5");
        m_usuario.AccessCount = 0;
        m_usuario.CreatedDate = QDateTime::currentDateTime();
        m_usuario.CreatedTime = QTime::currentTime();
    }
    txtUsername->setText(m_usuario.LoginName);
    txtFullName->setText(m_usuario.FullName);
    txtPassword->clear();
    txtPasswordVerify->clear();
    // This runs txtNivelChange through textChanged; a level other than 1 to 5 leaves the name
    // beside it as it was, which is "--" on first load.
    txtNivel->setText(m_usuario.Nivel.trimmed());
    labAccessCount->setText(QString::number(m_usuario.AccessCount));
    labCreatedDate->setText(dataHora(m_usuario.CreatedDate, m_usuario.CreatedTime));
    labLastAccess->setText(dataHora(m_usuario.LastAccess, m_usuario.LastAccTime));
    (m_usuario.Enabled ? cbEnabledSim : cbEnabledNao)->setChecked(true);
    (m_usuario.Admin ? cbAdminSim : cbAdminNao)->setChecked(true);
    // The two built-in administrators keep their names.
    const QString nome = MaiusculaUsuario(m_usuario.LoginName.trimmed());
    // Locked only for an existing user whose trimmed name, after MaiusculaUsuario, is ADM or
    // ADMIN.
    txtUsername->setEnabled(novo || (nome != QLatin1String("ADM") && nome != QLatin1String("ADMIN")));
}

SegUsuario TfrmEditUser::Usuario() const
{
    // The trimmed texts and the two radio states overwrite the loaded copy; counters, dates and
    // the other fields pass through.
    SegUsuario u = m_usuario;
    u.LoginName = txtUsername->text().trimmed();
    u.FullName = txtFullName->text().trimmed();
    u.Nivel = txtNivel->text().trimmed();
    u.Enabled = cbEnabledSim->isChecked();
    u.Admin = cbAdminSim->isChecked();
    return u;
}

QString TfrmEditUser::Senha() const
{
    // Untrimmed, unlike the fields that Usuario reads.
    return txtPassword->text();
}

void TfrmEditUser::btnOKClick()
{
    // Two empty edits pass this check and reach Gravar.
    if (txtPassword->text() != txtPasswordVerify->text()) {
        Prompt::error(QStringLiteral("Senhas não conferem!"));
        txtPassword->setFocus();
        return;
    }
    if (!Gravar || Gravar(*this)) {
        accept();
        // Cleared after accept, so Senha answers an empty string afterwards; Gravar has already
        // read it by then.
        txtPassword->clear();
        txtPasswordVerify->clear();
    }
}

void TfrmEditUser::txtNivelChange()
{
    static const char *const nomes[] = {"Leitura", "Gravação", "Exclusão", "Livre", "Livre"};
    const QString t = txtNivel->text();
    if (t.size() == 1 && t[0] >= QLatin1Char('1') && t[0] <= QLatin1Char('5'))
        LabelLevel->setText(QString::fromUtf8(nomes[t[0].unicode() - '1']));
}

void TfrmEditUser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    TraduzirFormularios({this}, ArquivoIdioma.get());
}
