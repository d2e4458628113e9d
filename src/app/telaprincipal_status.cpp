/*
 * Builds the main window's status bar from a fixed table of panel widths and alignments, one
 * sunken plain-text QLabel per panel. It gets and sets panel text by index and composes the
 * database text from rede.ini. Bad indices give null or empty results.
 */
#include "app/telaprincipal_status.h"
#include "ground/inifile.h"

#include <QLabel>

namespace {

// A panel of its designed width that gives way when the window is narrower.
class PainelStatus : public QLabel
{
public:
    PainelStatus(int largura, QWidget *parent) : QLabel(parent), m_largura(largura)
    {
        // A Preferred policy lets the layout shrink a panel below its hint.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {m_largura, QLabel::sizeHint().height()}; }
    // The minimum width is capped at 30, so a 260-pixel panel may shrink to 30 while keeping its
    // label's height.
    QSize minimumSizeHint() const override { return {qMin(m_largura, 30), QLabel::minimumSizeHint().height()}; }

private:
    int m_largura;
};

} // namespace

TStatusBarPro::TStatusBarPro(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBarPro1"));
    setSizeGripEnabled(false);
    // Width in pixels and alignment of each panel.
    static const struct { int largura; bool centrado; } desenho[NumeroPaineis] = {
        {260, false}, {50, true}, {260, false}, {85, false}, {100, true}, {50, false}};
    for (int i = 0; i < NumeroPaineis; ++i) {
        auto *p = new PainelStatus(desenho[i].largura, this);
        p->setObjectName(QStringLiteral("StatusBarPro1_Panel%1").arg(i));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->setAlignment(Qt::AlignVCenter | (desenho[i].centrado ? Qt::AlignHCenter : Qt::AlignLeft));
        p->setTextFormat(Qt::PlainText);
        // Only panel 2 has stretch 1, so it takes any extra width; the others keep their hint.
        addWidget(p, i == 2 ? 1 : 0);
        m_paineis.append(p);
    }
}

void TStatusBarPro::setTextoPainel(int indice, const QString &texto)
{
    // painel uses QList::value, which yields nullptr for an out-of-range index, so such calls do
    // nothing.
    if (QLabel *p = painel(indice))
        p->setText(texto);
}

QString TStatusBarPro::textoPainel(int indice) const
{
    const QLabel *p = painel(indice);
    return p ? p->text() : QString();
}

QString TextoPainelBanco()
{
    const QString host = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Hostname"));
    // Only the database is lower-cased: Hostname "srv" and Database "DADOS\ZUV.FDB" give
    // "srv:dados\zuv.fdb".
    const QString banco = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Database")).toLower();
    // A local database has no host to separate from its path.
    return host.isEmpty() ? banco : host + QLatin1Char(':') + banco;
}
