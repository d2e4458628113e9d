// The customer search of the main window's left panel, its history and the
// search preferences kept in zuv.ini.
#include "core/data/configrow.h"
#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "registers/cliente/painelclientes.h"
#include "core/util/sharedparams.h"
#include "ground/zuverror.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/notice.h"
#include "ground/prompt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

const QString kIni = QStringLiteral("zuv");
const QString kSecaoConfig = QStringLiteral("Config");
const QString kSecaoBusca = QStringLiteral("Busca");
const QString kChaveHistorico = QStringLiteral("historico-");
const QString kIniSemGravacao = QStringLiteral("Verifique se o arquivo ZUV.INI está liberado para gravação!");

struct CursorEspera
{
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

// A stored index, or the default when it is missing, not a number or names no item.
int indiceGuardado(const IniFile &ini, const QString &chave, int padrao, int itens)
{
    bool ok = false;
    const int v = ini.readString(kSecaoConfig, chave).trimmed().toInt(&ok);
    return ok && v >= 0 && v < itens ? v : padrao;
}

// Menu captions show '&' as typed instead of making it a hot key.
QString legenda(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('&'), QStringLiteral("&&"));
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return t;
}

} // namespace

void PainelClientes::LerPreferencias()
{
    const IniFile ini(CaminhoIni(kIni));
    comboCampoPesquisa->setCurrentIndex(indiceGuardado(ini, QStringLiteral("CampoPesquisa"), 0, comboCampoPesquisa->count()));
    comboTipoPesquisa->setCurrentIndex(indiceGuardado(ini, QStringLiteral("TipoPesquisa"), 1, comboTipoPesquisa->count()));
}

void PainelClientes::GravarPreferencias()
{
    IniFile ini(CaminhoIni(kIni));
    ini.writeString(kSecaoConfig, QStringLiteral("CampoPesquisa"), QString::number(comboCampoPesquisa->currentIndex()));
    ini.writeString(kSecaoConfig, QStringLiteral("TipoPesquisa"), QString::number(comboTipoPesquisa->currentIndex()));
    ini.save();
}

void PainelClientes::CarregarHistoricoBusca()
{
    PopupMenu1->clear();
    const IniFile ini(CaminhoIni(kIni));
    // Values of one character or none are skipped; a gap leaves no hole.
    for (int k = 1; k <= TamanhoHistorico; ++k) {
        const QString texto = ini.readString(kSecaoBusca, kChaveHistorico + QString::number(k));
        if (texto.length() > 1)
            adicionarItemHistorico(texto);
    }
}

void PainelClientes::GravarHistoricoBusca()
{
    IniFile ini(CaminhoIni(kIni));
    // Old keys go first, so a key past the current list cannot come back.
    for (const QString &chave : ini.keys(kSecaoBusca))
        if (chave.startsWith(kChaveHistorico, Qt::CaseInsensitive))
            ini.deleteKey(kSecaoBusca, chave);
    const QStringList itens = HistoricoBusca();
    for (int i = 0; i < itens.size(); ++i)
        ini.writeString(kSecaoBusca, kChaveHistorico + QString::number(i + 1), itens[i]);
    ini.save();
}

QStringList PainelClientes::HistoricoBusca() const
{
    QStringList out;
    for (const QAction *a : PopupMenu1->actions())
        out << a->data().toString();
    return out;
}

void PainelClientes::adicionarItemHistorico(const QString &texto)
{
    QAction *a = PopupMenu1->addAction(legenda(texto));
    a->setData(texto);
    connect(a, &QAction::triggered, this, [this, a] { HistoricoBuscaItemClick(a->data().toString()); });
}

void PainelClientes::AddItemPopUpMenu(const QString &digitado)
{
    // A pasted text may span lines; the history keeps it as one, as the file does.
    const QString texto = UmaLinha(digitado);
    QList<QAction *> itens = PopupMenu1->actions();
    for (const QAction *a : itens)
        if (a->data().toString() == texto)   // exact: another letter case is another entry
            return;
    // A full list drops its oldest entry; the file follows when the list is written.
    while (itens.size() >= TamanhoHistorico) {
        QAction *maisAntigo = itens.takeFirst();
        PopupMenu1->removeAction(maisAntigo);
        delete maisAntigo;
    }
    try {
        GravarIni(kIni, kSecaoBusca, kChaveHistorico + QString::number(itens.size() + 1), texto);
    } catch (const ZuvError &) {
        AdvSmartMessageBox1->show(kIniSemGravacao);
    }
    adicionarItemHistorico(texto);
}

void PainelClientes::HistoricoBuscaItemClick(const QString &texto)
{
    campoPesquisa->setText(texto);
    FieldDataLink::guarded([this] { botaoPesquisarClick(); });
}

void PainelClientes::sbHistoricoBuscaClick()
{
    if (PopupMenu1->isEmpty()) {
        AdvSmartMessageBox1->show(QStringLiteral("Faça uma pesquisa para armazenar o histórico."));
        return;
    }
    const QPoint ponto = sbHistoricoBusca->mapToGlobal(sbHistoricoBusca->rect().bottomLeft());
    if (!HistoricoBuscaAberto) {
        HistoricoBuscaAberto = true;
        PopupMenu1->popup(ponto);
    } else {
        HistoricoBuscaAberto = false;
        PopupMenu1->hide();
        if (QWidget *aberto = QApplication::activePopupWidget())
            aberto->close();
    }
}

bool PainelClientes::campoPesquisaKeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Swallowed in any case: short texts do nothing, not even a beep.
    if (campoPesquisa->text().length() > 2)
        FieldDataLink::guarded([this] { botaoPesquisarClick(); });
    return true;
}

void PainelClientes::botaoPesquisarClick()
{
    if (comboCampoPesquisa->currentText().trimmed().isEmpty()) {
        Prompt::warning(QStringLiteral("Selecione o tipo de campo para pesquisa."));
        return;
    }
    if (comboTipoPesquisa->currentText().trimmed().isEmpty()) {
        Prompt::warning(QStringLiteral("Selecione o tipo de busca."));
        return;
    }
    // The length counts the blanks: "  a" passes.
    const QString texto = campoPesquisa->text();
    if (texto.trimmed().isEmpty() || texto.length() < 3) {
        Prompt::information(QStringLiteral("Digite ao menos 3 (três) letras para realizar a pesquisa."));
        campoPesquisa->setFocus();
        return;
    }
    AddItemPopUpMenu(texto);
    HistoricoBuscaAberto = false;

    const QString campo = comboCampoPesquisa->currentText();
    bool achou;
    {
        CursorEspera espera;
        achou = dmZUV->PesquisarCliente(campo, texto, comboTipoPesquisa->currentIndex());
    }
    if (achou)
        return;

    const QString nada = QStringLiteral("Nenhum registro encontrado para: \r") + texto;
    // The offer needs the command that opens the customer window.
    if (m_novoCliente && campo == QLatin1String("NOME") && ConfigRow(dmZUV->tbConfig).sim(QStringLiteral("VERIFICANOMECAD"))) {
        if (Prompt::question(nada + QStringLiteral("\r\rDeseja incluir novo registro?"), QStringLiteral("Confirmar"), Prompt::No))
            m_novoCliente();
        return;
    }
    Prompt::information(nada);
}
