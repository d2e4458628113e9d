/*
 * Applies per-form access policies to named components. A TSegFormPolicy, parented to the form,
 * owns a TSegPolicy list of TSegPolicyItem entries, each holding a permission name, component
 * names and an action; LoadFromDataBase fills the list through the manager's PermissionBindary.
 * Apply restricts every entry, then gives back those whose permission the manager grants. Each
 * entry finds its components through the owner's Componente, writes visible, enabled or readOnly
 * through the meta-object, and passes each component to Vigiar, so a destroyed component is
 * dropped from the extra names and from every entry.
 */
#include "core/security/formpolicy.h"
#include "core/security/securitymanager.h"
#include "core/security/session.h"
#include "ground/zuverror.h"

#include <QAction>
#include <QMenu>
#include <QMetaProperty>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>

namespace {

// The tab widget that shows this page, and the page's index there.
QTabWidget *abaDe(QObject *o, int &indice)
{
    // A QTabWidget page sits in the tab widget's internal QStackedWidget, so the tab widget is the
    // grandparent; any other arrangement, or a page the tab widget does not list, gives null.
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || !qobject_cast<QStackedWidget *>(w->parentWidget()))
        return nullptr;
    auto *abas = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
    if (!abas)
        return nullptr;
    indice = abas->indexOf(w);
    return indice >= 0 ? abas : nullptr;
}

bool publica(const QObject *o, const char *propriedade)
{
    // Only properties declared on the class count, so setProperty never adds a dynamic property,
    // such as readOnly on a push button.
    return o->metaObject()->indexOfProperty(propriedade) >= 0;
}

void definir(QObject *o, const char *propriedade, bool valor)
{
    if (!publica(o, propriedade))
        return;
    // A window named in a policy is never shown by giving its policy back.
    if (qstrcmp(propriedade, "visible") == 0 && valor) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w->isWindow())
            return;
    }
    // "visible" of a widget reads whether it is on screen, so it is always written.
    o->setProperty(propriedade, valor);
}

} // namespace

// --- TSegPolicyItem --------------------------------------------------------------

void TSegPolicyItem::setPolicyName(const QString &name)
{
    if (name != m_policyName)
        m_policyName = name;
}

void TSegPolicyItem::RemoveItem(const QString &componentName)
{
    m_items.removeIf([&](const QString &n) { return n.compare(componentName, Qt::CaseInsensitive) == 0; });
}

void TSegPolicyItem::ApplyToComponents(bool active)
{
    // Needs both the collection and its owner; an entry outside a form policy changes nothing.
    TSegFormPolicy *politica = m_collection ? m_collection->owner() : nullptr;
    if (!politica)
        return;
    for (const QString &nome : std::as_const(m_items)) {
        QObject *c = politica->Componente(nome);
        // Names with no component on the form are skipped, not removed.
        if (!c)
            continue;
        // The component is watched before it is acted on, so its later destruction clears its
        // name; the unique connection keeps repeated Apply calls from adding more.
        politica->Vigiar(c);
        if (m_action == paCustom) {
            politica->FireCustomSecure(c, active);
            continue;
        }
        // A sub-menu is shown, hidden and greyed through its entry in the parent menu.
        QObject *alvo = c;
        if (auto *menu = qobject_cast<QMenu *>(c))
            alvo = menu->menuAction();
        int indice = -1;
        // Active restricts (visible false, enabled false, readOnly true), and inactive writes the
        // opposite.
        switch (m_action) {
        case paHide:
            if (QTabWidget *abas = abaDe(alvo, indice))
                abas->setTabVisible(indice, !active);
            else
                definir(alvo, "visible", !active);
            break;
        case paDisable:
            definir(alvo, "enabled", !active);
            break;
        case paReadOnly:
            definir(alvo, "readOnly", active);
            break;
        case paCustom:
            break;
        }
    }
}

// --- TSegPolicy ------------------------------------------------------------------

TSegPolicy &TSegPolicy::operator=(const TSegPolicy &other)
{
    if (this == &other)
        return *this;
    // Rebuilt through Add so that every copy points at this collection, not the source's; the
    // self-check above keeps clear from destroying the source items first.
    m_items.clear();
    for (const auto &i : other.m_items) {
        TSegPolicyItem *n = Add();
        n->setPolicyName(i->PolicyName());
        n->setItems(i->Items());
        n->setPolicyAction(i->PolicyAction());
    }
    return *this;
}

TSegPolicyItem *TSegPolicy::Add()
{
    m_items.push_back(std::make_unique<TSegPolicyItem>(this));
    return m_items.back().get();
}

TSegPolicyItem *TSegPolicy::Insert(int index)
{
    // Out-of-range positions are clamped: with 3 entries, Insert(7) appends at position 3 and
    // Insert(-2) puts the entry first.
    index = std::clamp(index, 0, Count());
    auto it = m_items.insert(m_items.begin() + index, std::make_unique<TSegPolicyItem>(this));
    return it->get();
}

void TSegPolicy::Delete(int index)
{
    if (index >= 0 && index < Count())
        m_items.erase(m_items.begin() + index);
}

TSegPolicyItem *TSegPolicy::Find(const QString &policyName) const
{
    for (const auto &i : m_items)
        if (i->PolicyName().compare(policyName, Qt::CaseInsensitive) == 0)
            return i.get();
    return nullptr;
}

// --- TSegFormPolicy --------------------------------------------------------------

TSegFormPolicy::TSegFormPolicy(QObject *form) : QObject(form), m_policies(this)
{
    setObjectName(QStringLiteral("segFormPolicy1"));
}

TSegFormPolicy::~TSegFormPolicy()
{
    if (m_securityManager)
        m_securityManager->Detach(this);
}

void TSegFormPolicy::setSecurityManager(TSegSecurityManager *manager)
{
    // When the manager is the same one, nothing happens, so it is never attached twice.
    if (m_securityManager == manager)
        return;
    if (m_securityManager)
        m_securityManager->Detach(this);
    m_securityManager = manager;
    if (manager)
        manager->Attach(this);
}

QString TSegFormPolicy::FormName() const
{
    return Form() ? Form()->objectName() : QString();
}

void TSegFormPolicy::RegistrarNome(const QString &name, QObject *component)
{
    // Empty names are ignored. Keys are upper case, so lookup ignores letter case and a later
    // registration under the same name replaces the earlier one.
    if (!name.isEmpty())
        m_nomes.insert(name.toUpper(), component);
}

QObject *TSegFormPolicy::Componente(const QString &name) const
{
    // Lookup order is the registered extra names, then an exact recursive findChild, then a
    // case-insensitive scan of all descendants where the first in findChildren order wins.
    const QString n = name.trimmed();
    if (n.isEmpty() || !Form())
        return nullptr;
    if (QObject *o = m_nomes.value(n.toUpper()))
        return o;
    if (QObject *o = Form()->findChild<QObject *>(n))
        return o;
    // Stored names were written without regard to letter case.
    const auto todos = Form()->findChildren<QObject *>();
    for (QObject *o : todos)
        if (o->objectName().compare(n, Qt::CaseInsensitive) == 0)
            return o;
    return nullptr;
}

void TSegFormPolicy::Loaded()
{
    // A failed read keeps the previous policies, and those are still applied below.
    LoadFromDataBase(FormName());
    if (m_active && m_securityManager && m_securityManager->Active())
        Apply();
}

void TSegFormPolicy::Apply()
{
    if (!m_securityManager || !SessaoAtual().logado())
        return;
    // Two passes: if a permitted policy A and a refused policy B both disable one button, the
    // first pass disables it twice and the second enables it through A, so a granted give-back
    // wins over any restriction.
    for (int i = 0; i < m_policies.Count(); ++i)
        m_policies.Items(i)->Activate();
    for (int i = 0; i < m_policies.Count(); ++i) {
        TSegPolicyItem *p = m_policies.Items(i);
        if (m_securityManager->HasPermission(p->PolicyName()))
            p->Deactivate();
    }
    emit aplicada();
}

void TSegFormPolicy::Liberar()
{
    for (int i = 0; i < m_policies.Count(); ++i)
        m_policies.Items(i)->Deactivate();
    emit aplicada();
}

bool TSegFormPolicy::LoadFromDataBase(const QString &formName)
{
    if (!m_securityManager)
        return false;
    QList<SegPolitica> lidas;
    try {
        lidas = m_securityManager->PermissionBindary().Policies(formName);
    } catch (const DbError &) {
        return false;   // no database yet: the form keeps what it has
    }
    // Cleared only after a successful read. Items are split on commas with empty pieces dropped,
    // so "a,,b" names two components; Componente trims each name later.
    m_policies.Clear();
    for (const SegPolitica &p : std::as_const(lidas)) {
        TSegPolicyItem *i = m_policies.Add();
        i->setPolicyName(p.Permission);
        i->setItems(p.Items.split(QLatin1Char(','), Qt::SkipEmptyParts));
        // Stored actions outside 0 to 3 are clamped: 7 becomes paReadOnly and -1 becomes
        // paDisable.
        i->setPolicyAction(TSegPolicyAction(std::clamp(p.Action, 0, 3)));
    }
    return true;
}

void TSegFormPolicy::RemoveFromDataBase(const QString &formName, const QString &permission)
{
    if (!m_securityManager)
        return;
    if (!m_securityManager->PermissionBindary().RemovePermission(permission, formName))
        throw ZuvError(QStringLiteral("Erro ao excluir uma permissão não-existente \"%1\" no formulário \"%2\"")
                           .arg(permission, formName));
}

void TSegFormPolicy::FireCustomSecure(QObject *component, bool secure)
{
    if (OnCustomSecure)
        OnCustomSecure(*this, component, secure);
}

void TSegFormPolicy::Vigiar(QObject *component)
{
    connect(component, &QObject::destroyed, this, &TSegFormPolicy::componenteDestruido, Qt::UniqueConnection);
}

void TSegFormPolicy::componenteDestruido(QObject *component)
{
    // Read before the cleanup below, while destroyed is being emitted and the object name is still
    // readable.
    const QString nome = component->objectName();
    for (auto it = m_nomes.begin(); it != m_nomes.end();) {
        // Drops every extra name that is already null or points at this component.
        if (it.value().isNull() || it.value() == component)
            it = m_nomes.erase(it);
        else
            ++it;
    }
    if (nome.isEmpty())
        return;
    // Removes the name from each entry's list, ignoring letter case, so a later component with
    // that name is no longer touched.
    for (int i = 0; i < m_policies.Count(); ++i)
        m_policies.Items(i)->RemoveItem(nome);
}
