#pragma once
#include "core/security/securitymanager.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TSegFormPolicy;
class TSegPolicy;

enum TSegPolicyAction { paDisable = 0, paHide = 1, paCustom = 2, paReadOnly = 3 };

// One policy of a form: the components it names and what happens to them while
// the logged-in user lacks the permission of the policy's name.
class TSegPolicyItem
{
public:
    explicit TSegPolicyItem(TSegPolicy *collection) : m_collection(collection) {}

    const QString &PolicyName() const { return m_policyName; }
    void setPolicyName(const QString &name);
    QString DisplayName() const { return m_policyName; }
    const QStringList &Items() const { return m_items; }
    void setItems(const QStringList &items) { m_items = items; }
    TSegPolicyAction PolicyAction() const { return m_action; }
    void setPolicyAction(TSegPolicyAction action) { m_action = action; }

    // Active restricts (disable, hide, read-only); inactive gives back.
    void ApplyToComponents(bool active);
    void Activate() { ApplyToComponents(true); }
    void Deactivate() { ApplyToComponents(false); }
    void RemoveItem(const QString &componentName);

private:
    TSegPolicy *m_collection;
    QString m_policyName;
    QStringList m_items;
    TSegPolicyAction m_action = paDisable;
};

// The policies of one form policy, in order.
class TSegPolicy
{
public:
    explicit TSegPolicy(TSegFormPolicy *owner) : m_owner(owner) {}
    TSegPolicy(const TSegPolicy &) = delete;
    TSegPolicy &operator=(const TSegPolicy &other);

    TSegFormPolicy *owner() const { return m_owner; }
    TSegPolicyItem *Add();
    TSegPolicyItem *Insert(int index);
    TSegPolicyItem *Items(int index) const { return m_items.at(size_t(index)).get(); }
    int Count() const { return int(m_items.size()); }
    void Delete(int index);
    void Clear() { m_items.clear(); }
    // The first policy of that name (letter case ignored); null when none.
    TSegPolicyItem *Find(const QString &policyName) const;

private:
    TSegFormPolicy *m_owner;
    std::vector<std::unique_ptr<TSegPolicyItem>> m_items;
};

// The policies of one form (its parent widget), loaded from the PERMISSIONS rows
// of that form and applied at every login. While nobody is logged in no policy is
// applied: the form keeps its designed state.
//
// Components are found by object name among the form's descendants (widgets,
// actions, menus); a tab page is hidden by hiding its tab, a sub-menu through
// its menu action. RegistrarNome gives a component a second stored name.
class TSegFormPolicy : public QObject
{
    Q_OBJECT
public:
    // The form is the parent; it may be set later with setParent.
    explicit TSegFormPolicy(QObject *form = nullptr);
    ~TSegFormPolicy() override;

    TSegPolicy &Policies() { return m_policies; }
    const TSegPolicy &Policies() const { return m_policies; }
    void setPolicies(const TSegPolicy &policies) { m_policies = policies; }

    TSegSecurityManager *SecurityManager() const { return m_securityManager; }
    // Detaches from the old manager and attaches to the new one.
    void setSecurityManager(TSegSecurityManager *manager);

    bool Active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    static QString Version() { return QStringLiteral("2.4.3.1"); }

    // The owning form and its name (the FORMNAME of its stored policies).
    QObject *Form() const { return parent(); }
    QString FormName() const;

    // The component of that name on the form; null when there is none.
    QObject *Componente(const QString &name) const;
    // Another name under which the stored policies may name a component.
    void RegistrarNome(const QString &name, QObject *component);

    // Called by the form once its components exist: loads the stored policies
    // and applies them when the manager is active.
    void Loaded();
    // Restricts every policy, then gives back those whose name the logged-in user
    // holds. Nothing while nobody is logged in or without a manager.
    Q_INVOKABLE void Apply();
    // Gives every policy back: the form's designed state, for when nobody is
    // logged in any more.
    void Liberar();
    // Replaces the policies by the stored ones of that form; a database that
    // cannot be read leaves them as they were. Answers whether it read them.
    bool LoadFromDataBase(const QString &formName);
    // Deletes one stored policy; a policy that is not stored is an error.
    void RemoveFromDataBase(const QString &formName, const QString &permission);

    // paCustom: the component and whether it is to be secured.
    std::function<void(TSegFormPolicy &, QObject *component, bool secure)> OnCustomSecure;
    void FireCustomSecure(QObject *component, bool secure);

    // Wired to each component a policy touched, so a component that goes away
    // leaves every policy.
    void Vigiar(QObject *component);

signals:
    // Every policy was just applied (the form may narrow what it enables).
    void aplicada();

private slots:
    void componenteDestruido(QObject *component);

private:
    TSegPolicy m_policies;
    QPointer<TSegSecurityManager> m_securityManager;
    QHash<QString, QPointer<QObject>> m_nomes;   // extra names, upper case
    bool m_active = true;
};
