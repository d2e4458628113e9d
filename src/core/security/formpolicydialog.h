#pragma once
#include "core/security/formpolicy.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Opens the policy designer on the form of a form policy, for administrators.
class TSegFormPolicyDlg : public QObject
{
    Q_OBJECT
public:
    explicit TSegFormPolicyDlg(QObject *parent = nullptr);

    TSegFormPolicy *FormPolicy() const { return m_formPolicy; }
    void setFormPolicy(TSegFormPolicy *policy) { m_formPolicy = policy; }

    // Components never offered. A list with any entry (even an empty one) also
    // leaves out everything but menu items and actions.
    QList<QPointer<QObject>> IgnoreList;
    bool IsIgnored(const QObject *component) const;
    // Asked for each component that can be enabled; false leaves it out.
    std::function<bool(TSegFormPolicyDlg &, QObject *component)> OnFilterComponent;

    // Whether the component is one the designer can offer at all: named, not a
    // separator, not one of the toolkit's own parts.
    static bool Oferecivel(const QObject *component);

    // True when the designer was confirmed. Someone logged in who is not an
    // administrator is refused (VerificaAdministrador).
    bool Execute(QWidget *parent = nullptr);

    // The main window's command "Permissões".
    static bool Executar(TSegFormPolicy &policy, const QList<QObject *> &ignorar, QWidget *parent);

private:
    QPointer<TSegFormPolicy> m_formPolicy;
    int m_width = 520;
    int m_height = 420;
    int m_panelWidth = 220;
};
