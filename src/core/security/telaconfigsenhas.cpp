/*
 * A dialog with two data-bound checkboxes on the settings row and Confirmar, Cancelar and Fechar
 * buttons. dsConfigDataChange enables Confirmar and Cancelar only while the dataset is in edit
 * state. Confirmar posts, but not when USARSENHAS is being switched on and no enabled
 * administrator with a password exists. Closing the window by any path cancels pending edits. Each
 * showing re-translates the window and re-reads the row.
 */
#include "core/security/telaconfigsenhas.h"
#include "core/data/dmzuv.h"
#include "core/security/admincheck.h"
#include "core/security/bindary.h"
#include "ground/translation.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// With no dmZUV the source is null; every handler below checks dsConfig before using it.
TTelaConfigSenhas::TTelaConfigSenhas(QWidget *parent)
    : TTelaConfigSenhas(dmZUV ? dmZUV->dsConfig : nullptr, parent)
{
}

TTelaConfigSenhas::TTelaConfigSenhas(DataSource *config, QWidget *parent) : QDialog(parent), dsConfig(config)
{
    setObjectName(QStringLiteral("TelaConfigSenhas"));
    setWindowTitle(QStringLiteral("Segurança"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    cbUsarSenhas = new DbCheckBox(QStringLiteral("Utilizar senhas no programa"), dsConfig, QStringLiteral("USARSENHAS"), this);
    cbUsarSenhas->setObjectName(QStringLiteral("cbUsarSenhas"));
    cbUsarLog = new DbCheckBox(QStringLiteral("Utilizar controle de Logs"), dsConfig, QStringLiteral("USARLOG"), this);
    cbUsarLog->setObjectName(QStringLiteral("cbUsarLog"));

    // botao makes buttons that are not auto-default, so Enter activates only Confirmar, the one
    // set as default.
    auto botao = [this](const char *nome, const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        b->setAutoDefault(false);
        return b;
    };
    bbConfirmar = botao("bbConfirmar", QStringLiteral("Confirmar"), QStringLiteral("Confirmar alterações"));
    bbConfirmar->setDefault(true);
    bbCancelar = botao("bbCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar alterações"));
    bbFechar = botao("bbFechar", QStringLiteral("Fechar"), QString());

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(bbConfirmar);
    botoes->addWidget(bbCancelar);
    botoes->addStretch();
    botoes->addWidget(bbFechar);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(cbUsarSenhas);
    raiz->addWidget(cbUsarLog);
    raiz->addSpacing(8);
    raiz->addLayout(botoes);
    setFixedSize(340, sizeHint().height());

    connect(bbConfirmar, &QPushButton::clicked, this, [this] { FieldDataLink::guarded([this] { bbConfirmarClick(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, [this] { FieldDataLink::guarded([this] { bbCancelarClick(); }); });
    // Fechar rejects, which passes through done and so drops any pending tick.
    connect(bbFechar, &QPushButton::clicked, this, &QDialog::reject);
    if (dsConfig) {
        // Each of the three signals re-runs dsConfigDataChange, so the buttons follow the edit
        // state.
        connect(dsConfig, &DataSource::stateChanged, this, &TTelaConfigSenhas::dsConfigDataChange);
        connect(dsConfig, &DataSource::recordChanged, this, &TTelaConfigSenhas::dsConfigDataChange);
        connect(dsConfig, &DataSource::dataSetChanged, this, &TTelaConfigSenhas::dsConfigDataChange);
    }
    // Sets the initial button state, since no signal has fired yet.
    dsConfigDataChange();
}

bool TTelaConfigSenhas::Executar(QWidget *parent)
{
    if (!VerificaAdministrador())
        return false;
    // Needs an open, non-empty settings table. The dialog uses the default constructor and so
    // binds to dmZUV->dsConfig.
    if (!dmZUV || !dmZUV->tbConfig->active() || dmZUV->tbConfig->isEmpty()) {
        Prompt::warning(QStringLiteral("As configurações não estão abertas."));
        return false;
    }
    TTelaConfigSenhas tela(parent);
    // Returns true whether the window was confirmed or just closed.
    tela.exec();
    return true;
}

void TTelaConfigSenhas::dsConfigDataChange()
{
    const bool editando = dsConfig && dsConfig->dataSet() && dsConfig->dataSet()->isEditing();
    bbConfirmar->setEnabled(editando);
    bbCancelar->setEnabled(editando);
}

void TTelaConfigSenhas::bbConfirmarClick()
{
    DataSet *t = dsConfig ? dsConfig->dataSet() : nullptr;
    if (!t || !t->isEditing())
        return;
    const Field *senhas = t->fieldByName(QStringLiteral("USARSENHAS"));
    // Only a change from a value other than "True" to "True" counts. Old "False" and new "True"
    // triggers the check; "True" to "True" does not. Switching off is never blocked.
    const bool ligando = senhas->asString() == QLatin1String("True")
                         && senhas->oldValue().toString() != QLatin1String("True");
    // A new bindary on the dataset's own connection reads the users table at this moment.
    if (ligando && !TSegUserBindary(t->connectionName()).ExisteAdministradorComSenha()) {
        Prompt::warning(QStringLiteral("Cadastre um usuário ADMINISTRADOR ativo e com senha\r"
                                       "antes de ativar o uso de senhas no programa!"));
        // The row stays in edit, so the tick remains pending until it is changed, cancelled or the
        // window closes.
        return;
    }
    t->post();
}

void TTelaConfigSenhas::bbCancelarClick()
{
    cancelarPendente();
}

void TTelaConfigSenhas::cancelarPendente()
{
    DataSet *t = dsConfig ? dsConfig->dataSet() : nullptr;
    if (t && t->isEditing())
        t->cancel();
}

void TTelaConfigSenhas::done(int r)
{
    // Unconfirmed ticks are dropped however the window closes.
    FieldDataLink::guarded([this] { cancelarPendente(); });
    // The cancel runs before QDialog::done, so the row is back out of edit before exec returns.
    QDialog::done(r);
}

void TTelaConfigSenhas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    TraduzirFormularios({this}, ArquivoIdioma.get());
    // Another workstation may have switched something meanwhile.
    DataSet *t = dsConfig ? dsConfig->dataSet() : nullptr;
    // An edit in progress is left alone; otherwise the row is re-read.
    if (t && t->active() && !t->isEditing())
        FieldDataLink::guarded([t] { t->refresh(); });
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}
