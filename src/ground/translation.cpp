/*
 * Applies a loaded language file to the widgets of forms. LanguageFile flattens an IniFile into
 * one hash with case-folded keys, and a registry maps each QMetaObject to setters for the Caption,
 * Hint and Text properties and to at most one translatable list (memo lines or indexed items).
 * TraduzirFormularios sets each form's title, then walks the form's QObject tree: every named
 * object gets its property, edit-label and list keys, and frames and nested windows are not
 * entered. Setter lookup climbs the superclass chain, so the most derived registered class wins.
 * CarregarArquivoIdioma turns a language code into a file name, opens that file from the program
 * folder and keeps it in ArquivoIdioma.
 */
#include "ground/translation.h"
#include "ground/inifile.h"
#include "ground/prompt.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// Owns the loaded file; only a successful CarregarArquivoIdioma replaces it, so a failed load
// leaves the previous file in place.
std::unique_ptr<LanguageFile> ArquivoIdioma;

namespace {

// Name of the dynamic property that MarcarComoFrame sets; an object without it reads as not a
// frame.
const char *const kFrameProperty = "zuvFrame";

// Case folding makes lookups ignore case: ("Form1", "Btn.Caption") and ("FORM1", "btn.CAPTION")
// both become "form1\nbtn.caption".
QString lookupKey(const QString &section, const QString &key)
{
    return section.toCaseFolded() + QLatin1Char('\n') + key.toCaseFolded();
}

// ---- The setter table ----

struct Registry
{
    // A stored empty function is kept on purpose: findSetter treats it as hiding the property for
    // that class and its subclasses.
    QHash<const QMetaObject *, QHash<QString, SetterTexto>> texts; // property folded
    QHash<const QMetaObject *, ListaTraduzivel> lists;
};

// Memo lines as the classic string list counts them: an empty memo has none,
// and a final line break does not start another line.
int lineCount(const QTextDocument *doc)
{
    // A memo holding "a\nb\n" has three blocks, the last one empty, so this counts 2; an empty
    // memo counts 0 rather than Qt's single block.
    if (doc->isEmpty())
        return 0;
    int n = doc->blockCount();
    if (n > 1 && doc->lastBlock().text().isEmpty())
        --n;
    return n;
}

void setLine(QTextDocument *doc, int i, const QString &value)
{
    // An index past the last block does nothing, so a lines[i] key beyond the memo is ignored.
    const QTextBlock block = doc->findBlockByNumber(i);
    if (!block.isValid())
        return;
    // Replacing inside the block keeps its formatting and the document's
    // "modified" state, which data-aware memos watch.
    const bool wasModified = doc->isModified();
    QTextCursor cursor(block);
    // The selection runs from the block's start to its end, without the paragraph separator, so
    // only that line's text is replaced.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(value);
    doc->setModified(wasModified);
}

QTabWidget *tabWidgetOf(QWidget *page)
{
    // A QTabWidget keeps its pages inside an internal QStackedWidget; the indexOf check confirms
    // the page really is one of its tabs.
    QWidget *stack = page->parentWidget();
    if (!qobject_cast<QStackedWidget *>(stack))
        return nullptr;
    auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

QList<QRadioButton *> radioItems(QObject *group)
{
    // Only direct children count, in child-list order; the list is queried again on each call, so
    // count and index stay consistent.
    return group->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
}

void registerDefaults(Registry &r)
{
    auto text = [&r](const QMetaObject &cls, const char *prop, SetterTexto s) {
        r.texts[&cls].insert(QString::fromLatin1(prop).toCaseFolded(), std::move(s));
    };
    using L = ListaTraduzivel;

    // Caption
    text(QWidget::staticMetaObject, "Caption", [](QObject *o, const QString &v) {
        auto *w = static_cast<QWidget *>(o);
        // A tab page is checked before a window; a widget that is neither ignores its Caption.
        if (QTabWidget *tabs = tabWidgetOf(w))
            tabs->setTabText(tabs->indexOf(w), v);
        else if (w->isWindow())
            w->setWindowTitle(v);
    });
    // These entries sit on more derived classes, so findSetter reaches them before the generic
    // QWidget Caption entry.
    text(QLabel::staticMetaObject, "Caption", [](QObject *o, const QString &v) { static_cast<QLabel *>(o)->setText(v); });
    text(QAbstractButton::staticMetaObject, "Caption", [](QObject *o, const QString &v) { static_cast<QAbstractButton *>(o)->setText(v); });
    text(QGroupBox::staticMetaObject, "Caption", [](QObject *o, const QString &v) { static_cast<QGroupBox *>(o)->setTitle(v); });
    text(QDockWidget::staticMetaObject, "Caption", [](QObject *o, const QString &v) { static_cast<QDockWidget *>(o)->setWindowTitle(v); });
    text(QMenu::staticMetaObject, "Caption", [](QObject *o, const QString &v) { static_cast<QMenu *>(o)->setTitle(v); });
    text(QAction::staticMetaObject, "Caption", [](QObject *o, const QString &v) { static_cast<QAction *>(o)->setText(v); });

    // Hint
    text(QWidget::staticMetaObject, "Hint", [](QObject *o, const QString &v) { static_cast<QWidget *>(o)->setToolTip(v); });
    // An action's hint goes to both the tooltip and the status-bar tip.
    text(QAction::staticMetaObject, "Hint", [](QObject *o, const QString &v) {
        auto *a = static_cast<QAction *>(o);
        a->setToolTip(v);
        a->setStatusTip(v);
    });
    text(QMenu::staticMetaObject, "Hint", [](QObject *o, const QString &v) {
        // A menu has no hint of its own; it goes to the action that shows the menu in its parent.
        QAction *a = static_cast<QMenu *>(o)->menuAction();
        a->setToolTip(v);
        a->setStatusTip(v);
    });

    // Text
    text(QLineEdit::staticMetaObject, "Text", [](QObject *o, const QString &v) { static_cast<QLineEdit *>(o)->setText(v); });
    text(QAbstractButton::staticMetaObject, "Text", [](QObject *o, const QString &v) { static_cast<QAbstractButton *>(o)->setText(v); });
    // Editable: the edit text; a drop-down list: selects the matching item.
    text(QComboBox::staticMetaObject, "Text", [](QObject *o, const QString &v) { static_cast<QComboBox *>(o)->setCurrentText(v); });

    // Memo lines
    r.lists.insert(&QPlainTextEdit::staticMetaObject,
                   L{L::Tipo::Linhas,
                     [](QObject *o) { return lineCount(static_cast<QPlainTextEdit *>(o)->document()); },
                     [](QObject *o, int i, const QString &v) { setLine(static_cast<QPlainTextEdit *>(o)->document(), i, v); }});
    r.lists.insert(&QTextEdit::staticMetaObject,
                   L{L::Tipo::Linhas,
                     [](QObject *o) { return lineCount(static_cast<QTextEdit *>(o)->document()); },
                     [](QObject *o, int i, const QString &v) { setLine(static_cast<QTextEdit *>(o)->document(), i, v); }});

    // Items
    r.lists.insert(&QComboBox::staticMetaObject,
                   L{L::Tipo::Itens,
                     [](QObject *o) { return static_cast<QComboBox *>(o)->count(); },
                     [](QObject *o, int i, const QString &v) { static_cast<QComboBox *>(o)->setItemText(i, v); }});
    r.lists.insert(&QListView::staticMetaObject,
                   L{L::Tipo::Itens,
                     [](QObject *o) {
                         auto *view = static_cast<QListView *>(o);
                         // Without a model the count is 0, so the item setter is never called on a
                         // view that has no model.
                         return view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
                     },
                     [](QObject *o, int i, const QString &v) {
                         auto *view = static_cast<QListView *>(o);
                         QAbstractItemModel *m = view->model();
                         // The item is written at the view's modelColumn under its rootIndex, the
                         // same level whose rows were counted.
                         m->setData(m->index(i, view->modelColumn(), view->rootIndex()), v, Qt::DisplayRole);
                     }});
    // A group box gets both a Caption (its title) and items (its radio buttons).
    r.lists.insert(&QGroupBox::staticMetaObject,
                   L{L::Tipo::Itens,
                     [](QObject *o) { return int(radioItems(o).size()); },
                     [](QObject *o, int i, const QString &v) { radioItems(o).at(i)->setText(v); }});
    // Grid column titles
    r.lists.insert(&QTableView::staticMetaObject,
                   L{L::Tipo::Itens,
                     [](QObject *o) {
                         auto *view = static_cast<QTableView *>(o);
                         return view->model() ? view->model()->columnCount() : 0;
                     },
                     [](QObject *o, int i, const QString &v) {
                         static_cast<QTableView *>(o)->model()->setHeaderData(i, Qt::Horizontal, v, Qt::DisplayRole);
                     }});
}

Registry &registry()
{
    // Built once with the defaults on first use; the Registrar functions change this same
    // instance, so their entries replace defaults for the same class and property.
    static Registry r = [] {
        Registry d;
        registerDefaults(d);
        return d;
    }();
    return r;
}

// The setter of the most derived class that names the property; null when none
// does or when that class hides it.
const SetterTexto *findSetter(const QObject *o, const QString &property)
{
    const QString prop = property.toCaseFolded();
    const Registry &r = registry();
    // A QLabel asks for "caption": QLabel's own entry is found first. A subclass without an entry
    // falls through to its base's. An empty stored setter returns null and stops the search,
    // hiding the base entry.
    for (const QMetaObject *mo = o->metaObject(); mo; mo = mo->superClass()) {
        const auto cls = r.texts.constFind(mo);
        if (cls == r.texts.constEnd())
            continue;
        const auto it = cls->constFind(prop);
        if (it != cls->constEnd())
            return *it ? &*it : nullptr;
    }
    return nullptr;
}

const ListaTraduzivel *findList(const QObject *o)
{
    const Registry &r = registry();
    for (const QMetaObject *mo = o->metaObject(); mo; mo = mo->superClass()) {
        const auto it = r.lists.constFind(mo);
        // The first class with any list entry decides; if either of its functions is empty, the
        // list is hidden.
        if (it != r.lists.constEnd())
            return it->contar && it->definir ? &*it : nullptr;
    }
    return nullptr;
}

// ---- Applying a file to one form ----

// Separate windows and frames own their contents: visited, not entered.
bool stopsDescent(const QObject *o)
{
    // A frame is itself translated by the caller; only its children are skipped.
    if (EhFrame(o))
        return true;
    if (o->isWidgetType()) {
        const Qt::WindowType type = static_cast<const QWidget *>(o)->windowType();
        // Other window types, such as Qt::Popup or Qt::Tool, are still entered.
        return type == Qt::Window || type == Qt::Dialog;
    }
    return false;
}

QLabel *buddyLabel(QObject *form, QObject *edit)
{
    // Searches every label under the form, frames included; the first label whose buddy is the
    // edit is used.
    for (QLabel *label : form->findChildren<QLabel *>())
        if (label->buddy() == edit)
            return label;
    return nullptr;
}

void translateComponent(QObject *form, QObject *c, const QString &section, const LanguageFile &file)
{
    // Section "FrmPedido" and object "btnOk" give keys such as "FrmPedido.btnOk.Caption"; all
    // three properties are tried whatever the class, and a class with no setter ignores them.
    const QString prefix = section + QLatin1Char('.') + c->objectName();
    for (const char *prop : {"Caption", "Hint", "Text"})
        DefinirPropriedadeTexto(c, QString::fromLatin1(prop),
                                file.value(section, prefix + QLatin1Char('.') + QLatin1String(prop)));

    const QString editLabel = file.value(section, prefix + QStringLiteral(".EditLabel.Caption"));
    if (!editLabel.isEmpty())
        if (QLabel *label = buddyLabel(form, c))
            label->setText(editLabel);

    const ListaTraduzivel *list = findList(c);
    if (!list)
        return;
    const bool lines = list->tipo == ListaTraduzivel::Tipo::Linhas;
    const QString stem = prefix + (lines ? QStringLiteral(".lines[") : QStringLiteral(".items["));
    const int n = list->contar(c);
    for (int i = 0; i < n; ++i) {
        const QString key = stem + QString::number(i) + QLatin1Char(']');
        // A line key only has to exist, so an empty value empties the line; an item needs a
        // non-empty value, so an empty one keeps the designed text. The count is taken before the
        // loop, so the file cannot add entries.
        if (lines ? file.contains(section, key) : !file.value(section, key).isEmpty())
            list->definir(c, i, file.value(section, key));
    }
}

void translateChildren(QObject *form, QObject *parent, const QString &section, const LanguageFile &file)
{
    // Unnamed objects are not translated but are still descended into.
    const QObjectList children = parent->children(); // a copy: setters may touch the tree
    for (QObject *c : children) {
        if (!c->objectName().isEmpty())
            translateComponent(form, c, section, file);
        if (!stopsDescent(c))
            translateChildren(form, c, section, file);
    }
}

} // namespace

// ---- LanguageFile ----

LanguageFile::LanguageFile(const IniFile &ini)
{
    for (const QString &section : ini.sections())
        for (const auto &entry : ini.entries(section)) {
            const QString k = lookupKey(section, entry.first);
            // The check runs after case folding, so "Caption" and "CAPTION" in one section count
            // as the same key.
            if (!m_values.contains(k)) // the first of repeated keys wins, as in IniFile
                m_values.insert(k, entry.second);
        }
}

bool LanguageFile::contains(const QString &section, const QString &key) const
{
    return m_values.contains(lookupKey(section, key));
}

QString LanguageFile::value(const QString &section, const QString &key) const
{
    return m_values.value(lookupKey(section, key));
}

// ---- Loading ----

QString NomeArquivoIdioma(const QString &idioma)
{
    // The lookup is case-sensitive: "ENG" finds a file, "eng" returns an empty name.
    static const QHash<QString, QString> files{
        {QStringLiteral("PT-PT"), QStringLiteral("pt_pt.ini")},
        {QStringLiteral("PT-BR"), QStringLiteral("pt_br.ini")},
        {QStringLiteral("PT-AO"), QStringLiteral("pt_ao.ini")},
        {QStringLiteral("ENG"), QStringLiteral("eng.ini")},
        {QStringLiteral("ESP"), QStringLiteral("esp.ini")},
    };
    return files.value(idioma);
}

std::unique_ptr<LanguageFile> AbrirArquivoIdioma(const QString &fileName, QString *recusa)
{
    const QString folder = ProgramFolder();
    QString path = folder + fileName;
    if (!QFileInfo::exists(path)) {
        // Files copied from Windows may carry other capitals ("ENG.INI").
        const QStringList found = QDir(folder).entryList(QDir::Files);
        path.clear();
        for (const QString &name : found)
            if (name.compare(fileName, Qt::CaseInsensitive) == 0) {
                path = folder + name;
                break;
            }
        if (path.isEmpty())
            return nullptr;
    }
    const IniFile ini(path);
    if (!ini.existed())
        return nullptr;
    if (!ini.recusa().isEmpty()) {
        // The reason is written only when the caller asked for it; any refusal still returns null.
        if (recusa)
            *recusa = ini.recusa();
        return nullptr;
    }
    return std::make_unique<LanguageFile>(ini);
}

bool CarregarArquivoIdioma(const QString &idioma)
{
    const QString fileName = NomeArquivoIdioma(idioma);
    if (fileName.isEmpty())
        return false;
    QString recusa;
    std::unique_ptr<LanguageFile> file = AbrirArquivoIdioma(fileName, &recusa);
    // A refusal is checked before a missing file, so a damaged file gives only the warning.
    if (!recusa.isEmpty()) {
        // A damaged file is said once, and the windows stay untranslated.
        Prompt::warning(recusa);
        return false;
    }
    if (!file) {
        Prompt::error(QStringLiteral("Arquivo de tradução (%1) não encontrado!").arg(idioma));
        return false;
    }
    ArquivoIdioma = std::move(file);
    return true;
}

// ---- Translation ----

void TraduzirFormularios(const QList<QObject *> &forms, const LanguageFile *file)
{
    if (!file)
        return;
    for (QObject *form : forms) {
        // The section is the form's objectName, so null or unnamed forms cannot be matched and are
        // skipped.
        if (!form || form->objectName().isEmpty())
            continue;
        const QString section = form->objectName();
        const QString caption = file->value(section, section + QStringLiteral(".Caption"));
        if (!caption.isEmpty()) {
            // A widget form gets its window title directly; any other object goes through the
            // setter table.
            if (form->isWidgetType())
                static_cast<QWidget *>(form)->setWindowTitle(caption);
            else
                DefinirPropriedadeTexto(form, QStringLiteral("Caption"), caption);
        }
        translateChildren(form, form, section, *file);
    }
}

void DefinirPropriedadeTexto(QObject *component, const QString &property, const QString &value)
{
    // value() answers an empty string for absent keys, so a missing key leaves the designed text.
    if (!component || value.isEmpty())
        return;
    if (const SetterTexto *setter = findSetter(component, property))
        (*setter)(component, value);
}

void MarcarComoFrame(QObject *frame)
{
    frame->setProperty(kFrameProperty, true);
}

bool EhFrame(const QObject *object)
{
    return object->property(kFrameProperty).toBool();
}

void RegistrarPropriedadeTexto(const QMetaObject &cls, const QString &property, SetterTexto setter)
{
    // Inserting replaces any entry for the same class and property; an empty setter hides the
    // property.
    registry().texts[&cls].insert(property.toCaseFolded(), std::move(setter));
}

void RegistrarListaTraduzivel(const QMetaObject &cls, ListaTraduzivel lista)
{
    // Replaces the class's list entry; a list with an empty function hides it.
    registry().lists.insert(&cls, std::move(lista));
}
