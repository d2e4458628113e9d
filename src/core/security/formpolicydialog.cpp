/*
 * Opens the policy designer on a form after an administrator check. Execute fills the component
 * tree from the form's descendants that Oferecivel accepts, IsIgnored lets through and
 * OnFilterComponent approves. It then loads the stored policies and runs the designer modally. On
 * OK it keeps the window and left-pane sizes, which the next Execute on the same object reuses.
 * Executar builds a temporary object, so each of its calls starts from 520 by 420 with a 220-pixel
 * pane.
 */
#include "core/security/formpolicydialog.h"
#include "core/security/admincheck.h"
#include "core/security/formpolicy.h"
#include "core/security/formpolicydesigner.h"
#include "core/security/permissiontree.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QWidget>

TSegFormPolicyDlg::TSegFormPolicyDlg(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("segFormPolicyDlg1"));
}

bool TSegFormPolicyDlg::Oferecivel(const QObject *component)
{
    // Names beginning with qt_ belong to the toolkit's internal children.
    if (!component || component->objectName().isEmpty() || component->objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (const auto *a = qobject_cast<const QAction *>(component))
        return !a->isSeparator();
    return component->isWidgetType();
}

bool TSegFormPolicyDlg::IsIgnored(const QObject *component) const
{
    for (const QPointer<QObject> &i : IgnoreList)
        if (i == component)
            return true;
    // A non-empty list narrows the offer to menu items and actions.
    return !IgnoreList.isEmpty() && !qobject_cast<const QAction *>(component)
           && !qobject_cast<const QMenu *>(component);
}

bool TSegFormPolicyDlg::Executar(TSegFormPolicy &policy, const QList<QObject *> &ignorar, QWidget *parent)
{
    TSegFormPolicyDlg dialogo;
    dialogo.setFormPolicy(&policy);
    for (QObject *o : ignorar)
        dialogo.IgnoreList << o;
    return dialogo.Execute(parent);
}

bool TSegFormPolicyDlg::Execute(QWidget *parent)
{
    if (!m_formPolicy || !m_formPolicy->Form())
        return false;
    if (!VerificaAdministrador())
        return false;

    TfrmFormPolicy form(parent);
    form.FormPolicy = m_formPolicy;
    form.FormName = m_formPolicy->FormName();
    form.resize(m_width, m_height);
    // The right pane gets the rest, at least 1: a 520 width with a 220 pane gives 220 and 300.
    form.Splitter1->setSizes({m_panelWidth, std::max(1, m_width - m_panelWidth)});

    const auto componentes = m_formPolicy->Form()->findChildren<QObject *>();
    for (QObject *c : componentes) {
        if (!Oferecivel(c) || IsIgnored(c))
            continue;
        const QMetaObject *m = c->metaObject();
        if (m->indexOfProperty("enabled") >= 0) {
            if (!OnFilterComponent || OnFilterComponent(*this, c))
                form.AdicionarComponente(c);
        } else if (m->indexOfProperty("visible") >= 0 || m->indexOfProperty("readOnly") >= 0) {
            form.AdicionarComponente(c);
        }
    }
    form.OrdenarComponentes();

    // The policies must be loaded before CarregarDiretrizes reads them.
    m_formPolicy->LoadFromDataBase(form.FormName);
    form.CarregarDiretrizes();

    if (form.exec() != QDialog::Accepted)
        return false;
    m_width = form.width();
    m_height = form.height();
    // Cancel leaves the remembered sizes as they were.
    m_panelWidth = form.Splitter1->sizes().value(0, m_panelWidth);
    return true;
}
