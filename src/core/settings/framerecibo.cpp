// Loading, format rules and saving of the receipt settings frame.
#include "core/settings/framerecibo.h"
#include "ground/inifile.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

// The stored FormatoRecibo is this shown text itself and is matched exactly on load, so changing a
// text makes values already saved with it load as no format chosen.
const QString kAvulso = QStringLiteral("Recibo Avulso");
const QString kBobina = QStringLiteral("Cupom/Bobina");
const QString kModelo2 = QStringLiteral("Cupom Mod.2");
const QString kInfoPadrao = QStringLiteral("Esta opção pode não ser compatível com mini-impressoras (fiscais/não-fiscais)");
const QString kInfoModelo2 = QStringLiteral("Cupom BETA. Recomendado para impressão de 1 folha em Matricial.");

QString ler(const char *chave)
{
    return LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), QLatin1String(chave));
}

// A stored position: the default when it is not a number; -1 (nothing chosen)
// when it is a number outside the list.
int posicao(const char *chave, int padrao, int tamanho)
{
    bool ok = false;
    const int v = ler(chave).trimmed().toInt(&ok);
    if (!ok)
        return padrao;
    // With 14 models, a stored "3" gives 3, "20" gives -1 and an empty or non-numeric value gives
    // the default.
    return v >= 0 && v < tamanho ? v : -1;
}

} // namespace

TFrameConfigCupom::TFrameConfigCupom(DataSource *config, QWidget *parent)
    : TFrameConfigBase(QStringLiteral("FrameConfigCupom"), QStringLiteral("Recibos"), parent)
{
    montarTela(config);
    // Sets the visibility for the starting state, in which no format is chosen, before anything is
    // loaded.
    cbxTipoReciboChange();

    // Only what the user does marks the frame as changed.
    connect(cbxTipoRecibo, &QComboBox::activated, this, [this] {
        cbxTipoReciboChange();
        MarcarAlteracoes(true);
    });
    connect(cbxModelo, &QComboBox::activated, this, [this] { MarcarAlteracoes(true); });
    connect(cbxFonte, &QComboBox::activated, this, [this] { MarcarAlteracoes(true); });
    connect(cbxImpDireta, &QCheckBox::clicked, this, [this] { MarcarAlteracoes(true); });
    connect(bbGravarRecibo, &QPushButton::clicked, this,
            [this] { FieldDataLink::guarded([this] { bbGravarReciboClick(); }); });
}

QStringList TFrameConfigCupom::Formatos()
{
    return {kAvulso, kBobina, kModelo2};
}

QStringList TFrameConfigCupom::Modelos()
{
    return {QStringLiteral("Cannon_F60"),    QStringLiteral("Cannon_Laser"),    QStringLiteral("Epson_FX"),
            QStringLiteral("Epson_LX"),      QStringLiteral("Epson_Stylus"),    QStringLiteral("HP_Deskjet"),
            QStringLiteral("HP_Laserjet"),   QStringLiteral("HP_Thinkjet"),     QStringLiteral("IBM_Color_Jet"),
            QStringLiteral("IBM_PC_Graphics"), QStringLiteral("IBM_Proprinter"), QStringLiteral("Mp20Mi"),
            QStringLiteral("NEC_3500"),      QStringLiteral("NEC_Pinwriter")};
}

QStringList TFrameConfigCupom::Fontes()
{
    return {QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("Lucida"), QStringLiteral("Tahoma"),
            QStringLiteral("Verdana")};
}

const QColor &TFrameConfigCupom::CorPendente()
{
    static const QColor cor(148, 40, 48);
    return cor;
}

void TFrameConfigCupom::CarregarConfiguracoes()
{
    // indexOf answers -1 for a missing or unknown text, leaving no format chosen; saving then
    // refuses until one is picked.
    cbxTipoRecibo->setCurrentIndex(Formatos().indexOf(ler("FormatoRecibo")));
    // Model and font are read whatever the format, so choosing another format
    // shows them as stored and saving never overwrites them with "nothing".
    cbxModelo->setCurrentIndex(posicao("ModeloImpressora", ModeloPadrao, Modelos().size()));
    cbxFonte->setCurrentIndex(posicao("FonteCupom", FontePadrao, Fontes().size()));
    // Only the exact text "1" checks the box.
    cbxImpDireta->setChecked(ler("ImpressaoDireta") == QLatin1String("1"));
    cbxTipoReciboChange();
    // The controls now match the file, so the unsaved sign is cleared after everything is loaded.
    MarcarAlteracoes(false);
}

void TFrameConfigCupom::DescartarAlteracoes()
{
    CarregarConfiguracoes();
}

void TFrameConfigCupom::cbxTipoReciboChange()
{
    const QString formato = cbxTipoRecibo->currentText();
    // With index -1 neither flag is set, so the printer name, the model and the font all stay
    // hidden.
    const bool bobina = cbxTipoRecibo->currentIndex() >= 0 && formato == kBobina;
    const bool modelo2 = cbxTipoRecibo->currentIndex() >= 0 && formato == kModelo2;

    dbeNomeImpressora->setVisible(bobina);
    cbxModelo->setVisible(modelo2);
    lbNomeImpressora->setVisible(bobina || modelo2);
    lbNomeImpressora->setText(modelo2 ? QStringLiteral("Modelo de Impressora:") : QStringLiteral("Nome da Impressora:"));
    lbNomeImpressora->setBuddy(modelo2 ? static_cast<QWidget *>(cbxModelo) : static_cast<QWidget *>(dbeNomeImpressora));
    // Direct printing is hidden only for "Recibo Avulso"; it stays visible while no format is
    // chosen.
    cbxImpDireta->setVisible(cbxTipoRecibo->currentIndex() < 0 || formato != kAvulso);
    // The font is that of the roll coupon only.
    cbxFonte->setVisible(bobina);
    lbFonte->setVisible(bobina);
    rotuloInfo->setText(modelo2 ? kInfoModelo2 : kInfoPadrao);
}

bool TFrameConfigCupom::bbGravarReciboClick()
{
    // A hidden box counts as unticked: with "Recibo Avulso" chosen, ImpressaoDireta is saved as
    // "0" whatever its tick.
    const bool direta = cbxImpDireta->isVisibleTo(this) && cbxImpDireta->isChecked();
    // The model is checked only when it is shown, that is for "Cupom Mod.2", and this check runs
    // before the format check.
    if (cbxModelo->isVisibleTo(this) && cbxModelo->currentIndex() < 0) {
        Prompt::error(QStringLiteral("Selecione um modelo de impressora!"));
        cbxModelo->setFocus();
        return false;
    }
    if (cbxTipoRecibo->currentIndex() < 0) {
        Prompt::error(QStringLiteral("Selecione um formato de recibo!"));
        cbxTipoRecibo->setFocus();
        return false;
    }
    const QString formato = cbxTipoRecibo->currentText();
    // One write of the file: the four keys never part.
    IniFile ini(CaminhoIni(QStringLiteral("zuv")));
    const QString secao = QStringLiteral("Config");
    ini.writeString(secao, QStringLiteral("ImpressaoDireta"), direta ? QStringLiteral("1") : QStringLiteral("0"));
    // With no model chosen the key is left out, so the value already in the file stays.
    if (cbxModelo->currentIndex() >= 0)
        ini.writeString(secao, QStringLiteral("ModeloImpressora"), QString::number(cbxModelo->currentIndex()));
    ini.writeString(secao, QStringLiteral("FormatoRecibo"), formato);
    // The font position is written even when the font is hidden; no choice is written as "-1",
    // which loads back as no choice.
    ini.writeString(secao, QStringLiteral("FonteCupom"), QString::number(cbxFonte->currentIndex()));
    ini.save();
    // The sign is cleared before the message, so it is already gone while the confirmation shows.
    MarcarAlteracoes(false);
    Prompt::information(QStringLiteral("Formato ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(formato)
                        + QStringLiteral(" gravado com sucesso!\r")
                        + (direta ? QStringLiteral("Impressão Direta: SIM") : QStringLiteral("Impressão Direta: NÃO")));
    emit configuracoesGravadas();
    return true;
}

void TFrameConfigCupom::MarcarAlteracoes(bool pendente)
{
    // The signal goes out only when the flag flips; the font and colour are set again on every
    // call.
    const bool mudou = pendente != m_pendente;
    m_pendente = pendente;
    QFont f = bbGravarRecibo->font();
    f.setBold(pendente);
    bbGravarRecibo->setFont(f);
    QPalette p = bbGravarRecibo->palette();
    p.setColor(QPalette::ButtonText, pendente ? CorPendente() : QColor(Qt::black));
    bbGravarRecibo->setPalette(p);
    if (mudou)
        emit alteracoesMudaram();
}

bool TFrameConfigCupom::eventFilter(QObject *watched, QEvent *event)
{
    // The format is chosen with the mouse: typed keys are thrown away (Tab still moves on).
    if (watched == cbxTipoRecibo && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        // Returning true swallows the key, so typing cannot change the format.
        if (k != Qt::Key_Tab && k != Qt::Key_Backtab)
            return true;
    }
    return TFrameConfigBase::eventFilter(watched, event);
}
