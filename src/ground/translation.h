#pragma once
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class IniFile;
class QObject;
struct QMetaObject;

// Replaces the designed (Portuguese) texts of a window by those of a language
// file. One section per form, named after the form's objectName; keys:
//   Form.Caption                      the form's window title
//   Form.comp.Caption|Hint|Text       a property of the object named "comp"
//   Form.comp.EditLabel.Caption       the label of a labelled edit
//   Form.comp.lines[i]                line i of a memo (an empty value empties it)
//   Form.comp.items[i]                item i of a combo box, list, radio group,
//                                     or the title of grid column i
// Lists keep their length: the file cannot add items or lines.
//
// Conventions for windows:
// - objectName of each widget, action and menu is its designed component name;
//   the window's own objectName is the form name.
// - Every QObject descendant of the form is visited (widgets, QAction, QMenu...),
//   so menus and actions must have a parent inside the form.
// - A labelled edit is an edit that a QLabel names as its buddy (QLabel::setBuddy);
//   "EditLabel.Caption" sets that label's text. The label needs no name of its own.
//   An edit with no buddy label ignores the key.
// - A frame (a reusable composite) is marked with MarcarComoFrame(); its own
//   Caption/Hint/Text keys apply, but nothing inside it is visited. A nested
//   window (Qt::Window or Qt::Dialog child) is treated the same way.
// - A radio group is a QGroupBox whose QRadioButtons are direct children:
//   items[i] is the i-th of them in creation order.
// - Grid column titles go through QAbstractItemModel::setHeaderData, so a grid's
//   model must support it (QStandardItemModel, QSqlQueryModel, QTableWidget do).
// - A widget class that must not take one of these texts (say, a data-aware
//   edit whose text is the field's value) registers a null setter for it.

// The loaded language file, kept in memory with case-insensitive lookups.
class LanguageFile
{
public:
    explicit LanguageFile(const IniFile &ini);

    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key) const;

private:
    QHash<QString, QString> m_values;
};

// The language file of this run: loaded by the main window when first shown,
// released when it closes. Null while none is loaded.
extern std::unique_ptr<LanguageFile> ArquivoIdioma;

// The file name for a CONFIG.IDIOMA value ("ENG" -> "eng.ini"); empty when the
// value names no language.
QString NomeArquivoIdioma(const QString &idioma);

// Loads the named file from the program folder (its name matched regardless of
// case); null when it is missing or unreadable. A file there that is not usable
// (damaged, too large) gives the reason in `recusa`.
std::unique_ptr<LanguageFile> AbrirArquivoIdioma(const QString &fileName, QString *recusa = nullptr);

// The main window's loading step. The caller passes CONFIG.IDIOMA (read from the
// settings row). For a known language, loads its file into ArquivoIdioma and
// returns true, so the caller translates itself; when the file is missing, shows
// "Arquivo de tradução (XX) não encontrado!" as an error box and returns false;
// when it is damaged, says so (a warning naming the file) and returns false.
// Any other value does nothing and returns false.
bool CarregarArquivoIdioma(const QString &idioma);

// Applies the language file to each form (null file: nothing). A translatable
// window calls TraduzirFormularios({this}, ArquivoIdioma.get()) in its showEvent.
void TraduzirFormularios(const QList<QObject *> &forms, const LanguageFile *file);

// Sets a text property ("Caption", "Hint", "Text"; any case) through the setter
// table. An empty value, or a class without such a property, does nothing.
// Any widget's "Caption" is its window title when it is a window, or its tab's
// text when it is a tab page.
void DefinirPropriedadeTexto(QObject *component, const QString &property, const QString &value);

// Stops translation from descending into this object's children.
void MarcarComoFrame(QObject *frame);
bool EhFrame(const QObject *object);

// The setter table. Entries of the most derived class win; a null setter hides
// the property (or list) for that class and its subclasses.
using SetterTexto = std::function<void(QObject *, const QString &)>;
void RegistrarPropriedadeTexto(const QMetaObject &cls, const QString &property, SetterTexto setter);

struct ListaTraduzivel
{
    enum class Tipo { Linhas, Itens }; // "lines[i]" (empty values count) / "items[i]"
    Tipo tipo = Tipo::Itens;
    std::function<int(QObject *)> contar;
    std::function<void(QObject *, int, const QString &)> definir;
};
void RegistrarListaTraduzivel(const QMetaObject &cls, ListaTraduzivel lista);
