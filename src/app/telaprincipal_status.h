#pragma once
#include <QList>
#include <QStatusBar>

class QLabel;

// The main window's status bar: six fixed panels (0 company name, 1 version,
// 2 database, 3 user, 4 and 5 free) that other controls may sit on.
class TStatusBarPro : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int NumeroPaineis = 6;

    explicit TStatusBarPro(QWidget *parent = nullptr);

    void setTextoPainel(int indice, const QString &texto);
    QString textoPainel(int indice) const;
    QLabel *painel(int indice) const { return m_paineis.value(indice); }

private:
    QList<QLabel *> m_paineis;
};

// Panel 2: rede.ini [Config] Hostname, a colon and Database in lower case.
QString TextoPainelBanco();
