#pragma once
#include <QDialog>
#include <QString>

class DataSet;
class DataSource;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TFrameConfigCadastro;
class TFrameConfigCEP;
class TFrameConfigCupom;
class TFrameConfigGeral;
class TFrameConfigNumeracao;
class TFrameEtiquetas;
class TFrameTabelaCaixa;
class TFrameTabelasAuxiliares;

// The configuration window: the shop-wide settings row, this workstation's
// preferences in zuv.ini, the lookup lists of auxiliar.db and the cash-book
// histories, one frame at a time chosen in the category menu on the left.
//
// The settings row is read again when the window opens, and a post writes only
// the columns changed here, so counters other workstations take meanwhile are
// never written back.
class TTelaConfig : public QDialog
{
    Q_OBJECT
public:
    enum class Item { Geral, Cadastros, ConsultaCEP, Numeracao, Recibos, Etiquetas, Auxiliares, Caixa };

    explicit TTelaConfig(QWidget *parent = nullptr);
    ~TTelaConfig() override;

    // The openers' entry: creates the window on the item, shows it modally and
    // releases it (TelaConfig points at it meanwhile).
    static void Executar(Item item = Item::Geral, QWidget *parent = nullptr);

    // Makes the item the selected one of CategoryButtons1 and runs its click
    // handler. False when the pending change could not be posted (the menu then
    // stays where it was).
    bool SelecionarItem(Item item);
    // The click handler of every item: posts the current data set's pending
    // change, then shows only the item's frame. Throws when the post is refused.
    void CategoryButtons1Click(Item item);
    Item itemAtual() const { return m_item; }
    // The frame of an item.
    QWidget *frame(Item item) const;

    void dsConfigDataChange();
    void bbConfirmarClick();
    // Cancels the current data set's edit and, on "Recibos", the receipt choices
    // not saved.
    void bbCancelarClick();
    void bbNovoClick();
    void bbExcluirClick();
    // Whether the window may close (tells the user why not).
    bool FormCloseQuery();
    // Re-sorts the stock list when its order changed here.
    void FormClose();
    // ORDEMESTOQUE as it was when the window opened.
    const QString &ordemEstoqueInicial() const { return m_ordemEstoque; }

    // The window's own data source: the settings row, the lookup query or the
    // cash histories, as the chosen item edits. The bottom buttons act on it.
    DataSource *dsConfig;
    QLabel *pnlTitulo;
    QTreeWidget *CategoryButtons1;
    QStackedWidget *pnlFrames;
    TFrameConfigGeral *FrameConfigGeral;
    TFrameConfigCadastro *FrameConfigCadastro;
    TFrameConfigCEP *FrameConfigCEP1;
    TFrameConfigNumeracao *FrameConfigNumeracao;
    TFrameConfigCupom *FrameConfigCupom;
    TFrameEtiquetas *FrameEtiquetas1;
    TFrameTabelasAuxiliares *FrameTabelasAuxiliares1;
    TFrameTabelaCaixa *FrameTabelaCaixa1;
    QPushButton *botaoFechar, *bbCancelar, *bbConfirmar, *bbNovo, *bbExcluir;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montarTela();
    void FormCreate();
    QTreeWidgetItem *itemDoMenu(Item item) const;
    DataSet *dataSetAtual() const;
    bool reciboPendenteEmVista() const;
    void ReciboGravado();

    Item m_item = Item::Geral;
    QString m_ordemEstoque;
    bool m_selecionando = false;
};

// The window while it is open; null otherwise.
extern TTelaConfig *TelaConfig;
