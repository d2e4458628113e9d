/*
 * Keeps this workstation's label format in the local zuv ini file rather than in the settings row.
 * CarregarEtiquetas reads three Config keys through LerIni, and botaoGravarClick writes them back
 * through IniFile in a single save. The combo shows two sheet texts, but the file stores only the
 * short words "A4" or "Carta", and reading maps every other value to A4.
 */
#include "core/settings/frameetiquetas.h"
#include "ground/inifile.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Shown texts only; they are compared when saving and never stored as they are.
const QString kA4 = QStringLiteral("A4 ( 3 x 11 )");
const QString kCarta = QStringLiteral("Carta ( 3 x 10 )");

QString ler(const char *chave)
{
    return LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), QLatin1String(chave));
}

// A stored margin when it is a number above 0, else the default.
int margem(const char *chave, int padrao)
{
    bool ok = false;
    const int v = ler(chave).trimmed().toInt(&ok);
    // A stored "20" gives 20, while "0", "-5", "x" or a missing key gives the default (15 on top,
    // 11 on the left).
    return ok && v > 0 ? v : padrao;
}

} // namespace

TFrameEtiquetas::TFrameEtiquetas(QWidget *parent)
    : TFrameConfigBase(QStringLiteral("FrameEtiquetas1"), QStringLiteral("Etiquetas"), parent)
{
    comboEtiqueta = nomear(new QComboBox(this), "comboEtiqueta");
    comboEtiqueta->setEditable(false);
    comboEtiqueta->addItems({kA4, kCarta});
    comboEtiqueta->setMinimumWidth(150);
    // 0 is not offered: a margin of 0 reads back as the default wherever labels print.
    seMargemSuperior = nomear(new QSpinBox(this), "seMargemSuperior");
    // On load, setValue clamps a stored margin above 200 down to 200.
    seMargemSuperior->setRange(1, 200);
    seMargemEsquerda = nomear(new QSpinBox(this), "seMargemEsquerda");
    seMargemEsquerda->setRange(1, 200);
    botaoGravar = nomear(new QPushButton(QStringLiteral("Gravar"), this), "botaoGravar",
                         QStringLiteral("Gravar localmente o formato das etiquetas"));
    botaoGravar->setAutoDefault(false);

    auto *g = new QGridLayout;
    g->addWidget(rotulo(QStringLiteral("Tamanho da etiqueta:"), comboEtiqueta), 0, 0);
    g->addWidget(comboEtiqueta, 0, 1, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Margem Superior"), seMargemSuperior), 1, 0);
    g->addWidget(seMargemSuperior, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Pontos"), this), 1, 2);
    g->addWidget(rotulo(QStringLiteral("Margem Esquerda"), seMargemEsquerda), 2, 0);
    g->addWidget(seMargemEsquerda, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Pontos"), this), 2, 2);
    g->addWidget(botaoGravar, 3, 1, 1, 2, Qt::AlignLeft);
    g->setColumnStretch(3, 1);
    corpo->addLayout(g);
    corpo->addStretch();

    connect(botaoGravar, &QPushButton::clicked, this, [this] { FieldDataLink::guarded([this] { botaoGravarClick(); }); });
}

void TFrameEtiquetas::CarregarEtiquetas()
{
    // Anything but exactly "Carta", a missing key included, selects A4 at index 0.
    comboEtiqueta->setCurrentIndex(ler("EtiquetaTamanho") == QLatin1String("Carta") ? 1 : 0);
    seMargemSuperior->setValue(margem("EtiquetaMargemSuperior", MargemSuperiorPadrao));
    seMargemEsquerda->setValue(margem("EtiquetaMargemEsquerda", MargemEsquerdaPadrao));
}

void TFrameEtiquetas::botaoGravarClick()
{
    // Refuses to save while no sheet size is chosen or its text is empty.
    if (comboEtiqueta->currentIndex() < 0 || comboEtiqueta->currentText().isEmpty()) {
        Prompt::error(QStringLiteral("Selecione o tamanho da etiqueta!"));
        comboEtiqueta->setFocus();
        return;
    }
    // Commits digits still being typed in either margin, so the values saved match what the screen
    // shows.
    seMargemSuperior->interpretText();
    seMargemEsquerda->interpretText();
    const QString superior = QString::number(seMargemSuperior->value());
    const QString esquerda = QString::number(seMargemEsquerda->value());
    // One write of the file, so the three values never part.
    IniFile ini(CaminhoIni(QStringLiteral("zuv")));
    ini.writeString(QStringLiteral("Config"), QStringLiteral("EtiquetaTamanho"),
                    comboEtiqueta->currentText() == kCarta ? QStringLiteral("Carta") : QStringLiteral("A4"));
    ini.writeString(QStringLiteral("Config"), QStringLiteral("EtiquetaMargemSuperior"), superior);
    ini.writeString(QStringLiteral("Config"), QStringLiteral("EtiquetaMargemEsquerda"), esquerda);
    // Nothing reaches the file until this save.
    ini.save();
    // The confirmation repeats the size text and both margins, with \r breaking the lines.
    Prompt::information(QStringLiteral("Gravação efetuada com sucesso!\r\rTamanho:  ") + comboEtiqueta->currentText()
                        + QStringLiteral("\rMargem superior:  ") + superior + QStringLiteral("\rMargem esquerda:  ")
                        + esquerda);
}
