#include "ground/translation.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbimage.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/dbwidgets/dbmemo.h"
#include "platform/dbwidgets/dbradiogroup.h"

#include <mutex>

// What these controls show is a field's value: a language file's "Text" (and the
// label "Caption", memo lines, lookup items) must not replace it. Captions of
// check boxes and radio groups, and the captions of combo items (their stored
// values are kept apart), stay translatable.
void RegistrarTraducaoControlesDados()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QString text = QStringLiteral("Text");
        for (const QMetaObject *cls : {&DbEdit::staticMetaObject, &DbComboBox::staticMetaObject,
                                       &DbCheckBox::staticMetaObject, &DbMemo::staticMetaObject,
                                       &DbLabel::staticMetaObject, &DbImage::staticMetaObject,
                                       &DbRadioGroup::staticMetaObject})
            RegistrarPropriedadeTexto(*cls, text, nullptr);
        RegistrarPropriedadeTexto(DbLabel::staticMetaObject, QStringLiteral("Caption"), nullptr);
        RegistrarPropriedadeTexto(DbImage::staticMetaObject, QStringLiteral("Caption"), nullptr);
        RegistrarListaTraduzivel(DbMemo::staticMetaObject, ListaTraduzivel{});
        RegistrarListaTraduzivel(DbLookupComboBox::staticMetaObject, ListaTraduzivel{});
    });
}
