#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

// Every message box of the program goes through here, so tests can answer and
// record them. The shown service is process-wide and replaceable.
class Prompt
{
public:
    enum class Kind { Information, Warning, Error, Question, Plain };

    // Bit order is the order a standard box lays its buttons out in; custom
    // captions are handed out in this order.
    enum Button {
        NoButton = 0,
        Yes = 1 << 0,
        No = 1 << 1,
        Ok = 1 << 2,
        Cancel = 1 << 3,
        Abort = 1 << 4,
        Retry = 1 << 5,
        Ignore = 1 << 6,
        All = 1 << 7,
        NoToAll = 1 << 8,
        YesToAll = 1 << 9,
        Help = 1 << 10,
        Close = 1 << 11,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    struct Request
    {
        Kind kind = Kind::Information;
        QString text;           // as the callers write it: "\r" is a line break
        QString title;          // empty: the kind's standard title
        Buttons buttons = Ok;   // none: Ok
        QStringList captions;   // given to the buttons in order; missing ones keep the standard
        Button defaultButton = NoButton; // NoButton: Ok, else Yes, else the first
    };

    virtual ~Prompt() = default;

    // Shows the box modally and answers the button pressed. A box closed
    // without a button answers Cancel.
    virtual Button show(const Request &request) = 0;

    static Prompt &instance();
    // Not owned; nullptr puts the message-box service back.
    static void setInstance(Prompt *prompt);

    static void information(const QString &text, const QString &title = QString());
    static void warning(const QString &text, const QString &title = QString());
    static void error(const QString &text, const QString &title = QString());
    // Yes/No; true on Yes.
    static bool question(const QString &text, const QString &title = QString(),
                         Button defaultButton = Yes);
    // Yes/No/Cancel; answers Yes, No or Cancel.
    static Button questionYesNoCancel(const QString &text, const QString &title = QString());
    static Button ask(Kind kind, const QString &text, Buttons buttons,
                      const QStringList &captions = {}, const QString &title = QString(),
                      Button defaultButton = NoButton);

    // Helpers shared by the implementations.
    static QList<Button> buttonList(Buttons buttons); // in layout order; Ok when none
    static QStringList captionsFor(const Request &request); // one per buttonList entry
    static Button effectiveDefault(const Request &request);
    static QString standardCaption(Button button);
    static QString standardTitle(Kind kind);
    static QString displayText(const QString &text); // "\r\n" and "\r" become "\n"
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Prompt::Buttons)
