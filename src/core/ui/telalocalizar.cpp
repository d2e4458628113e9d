/*
 * A find dialog that looks for the typed text in the field named by ParametroTexto of
 * DataSetPesquisa, matching either at the start of the field or anywhere in it. The "anywhere"
 * choice is read from zuv.ini each time the dialog is shown and written back on every close
 * through done. An underlined label acts as a link that moves the dataset to its first record; its
 * hover colour and its click are handled in an event filter.
 */
#include "core/ui/telalocalizar.h"
#include "platform/placement.h"

#include "ground/inifile.h"
#include "ground/translation.h"
#include "core/util/sharedparams.h"
#include "core/util/datasetroutines.h"
#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"
#include "ground/prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QtDebug>

namespace {

// Only WindowText is changed, which is the role a label's text is drawn in.
void CorLink(QLabel *l, const QColor &cor)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
}

} // namespace

bool LocalizarRegistro(bool doInicio, DataSet *ds, const QString &campo, bool modo, const QString &texto)
{
    // With no dataset, or an inactive one, the answer is false and nothing is searched.
    if (!ds || !ds->active())
        return false;
    // modo true searches anywhere in the field (LocalizarParte); false matches the field's start
    // (LocalizarInicio).
    return LocalizarNoDataSet(doInicio, *ds, campo, texto, modo ? LocalizarParte : LocalizarInicio);
}

TTelaLocalizar::TTelaLocalizar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TelaLocalizar"));
    setWindowTitle(QStringLiteral("Localizar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *grade = new QGridLayout(this);
    auto *rotulo = new QLabel(QStringLiteral("Localizar:"), this);
    edtLoc = new QLineEdit(this);
    edtLoc->setObjectName(QStringLiteral("edtLoc"));
    edtLoc->setToolTip(QStringLiteral("Digite a palavra ou frase para localizar e\n"
                                      "pressione Enter ou clique no botão Localizar"));
    edtLoc->setMinimumWidth(260);
    rotulo->setBuddy(edtLoc);
    cbPos = new QCheckBox(QStringLiteral("Qualquer posição"), this);
    cbPos->setObjectName(QStringLiteral("cbPos"));
    cbPos->setToolTip(QStringLiteral("Localiza a palavra ou frase em qualquer posição do campo"));
    lbInicio = new QLabel(QStringLiteral("Início da tabela"), this);
    lbInicio->setObjectName(QStringLiteral("lbInicio"));
    lbInicio->setToolTip(QStringLiteral("Retornar o cursor para o primeiro registro da tabela"));
    lbInicio->setCursor(Qt::PointingHandCursor);
    QFont fl = lbInicio->font();
    fl.setUnderline(true);
    lbInicio->setFont(fl);
    // Mouse tracking makes MouseMove arrive without a button held, so the link turns blue while
    // the pointer is over it.
    lbInicio->setMouseTracking(true);
    lbInicio->installEventFilter(this);
    bbLocalizar = new QPushButton(QStringLiteral("Localizar"), this);
    bbLocalizar->setObjectName(QStringLiteral("bbLocalizar"));
    CancelBtn = new QPushButton(QStringLiteral("Fechar"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Enter finds only from the text box (handled there), never from a button.
    bbLocalizar->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);

    grade->addWidget(rotulo, 0, 0);
    grade->addWidget(edtLoc, 0, 1, 1, 2);
    grade->addWidget(cbPos, 1, 1);
    grade->addWidget(lbInicio, 1, 2, Qt::AlignRight);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbLocalizar);
    botoes->addWidget(CancelBtn);
    grade->addLayout(botoes, 2, 0, 1, 3);

    connect(bbLocalizar, &QPushButton::clicked, this, &TTelaLocalizar::bbLocalizarClick);
    // Enter in the text box runs the same search as the button.
    connect(edtLoc, &QLineEdit::returnPressed, this, &TTelaLocalizar::bbLocalizarClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TTelaLocalizar::CancelBtnClick);
}

void TTelaLocalizar::FormShow()
{
    // Only the exact value "1" checks the box; a missing or different value leaves it unchecked.
    cbPos->setChecked(LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("PosLocalizar"))
                      == QLatin1String("1"));
}

void TTelaLocalizar::FormClose()
{
    // A failed save is only logged, so it never stops the dialog from closing.
    try {
        GravarIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("PosLocalizar"),
                  cbPos->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const ZuvError &e) {
        qWarning("Localizar: %s", qPrintable(e.message()));
    }
}

void TTelaLocalizar::bbLocalizarClick()
{
    const QString texto = edtLoc->text();
    if (texto.isEmpty())
        return;
    // On a match the dialog stays open, so the next press finds the next record.
    if (LocalizarRegistro(false, DataSetPesquisa, ParametroTexto, cbPos->isChecked(), texto))
        return;
    // When nothing more is found, answering no closes the dialog and answering yes keeps it open,
    // for example to go back to the start of the table.
    if (!Prompt::question(QStringLiteral("Fim da pesquisa!  ( ") + texto + QStringLiteral(" )") + QStringLiteral("\r")
                          + QStringLiteral("Deseja continuar?")))
        reject();
}

void TTelaLocalizar::CancelBtnClick()
{
    reject();
}

void TTelaLocalizar::lbInicioClick()
{
    if (DataSetPesquisa && DataSetPesquisa->active())
        DataSetPesquisa->first();
}

bool TTelaLocalizar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbInicio) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
            CorLink(lbInicio, Qt::blue);
            break;
        case QEvent::Leave:
            CorLink(lbInicio, Qt::black);
            break;
        case QEvent::MouseButtonRelease:
            // Acts on release, and only for the left button.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                lbInicioClick();
            break;
        default:
            break;
        }
    }
    // The event always goes on to the base filter, so the label still handles it itself.
    return QDialog::eventFilter(watched, event);
}

void TTelaLocalizar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Translation, centring and reading the option run on every show, after the base handler.
    TraduzirFormularios({this}, ArquivoIdioma.get());
    CentralizarNoPai(this);
    FormShow();
}

void TTelaLocalizar::done(int r)
{
    // Every way of closing (Esc, Fechar, the title bar, or the "continue?" answer) ends in done,
    // so the checkbox is always saved.
    FormClose();
    QDialog::done(r);
}
