#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// The universal value picker: a list of texts, OK and a cancel button. The
// caller fills it, sets caption, cancel caption, size and list font, and runs it;
// a double click also chooses. Each use takes a fresh picker, so no setting of
// one use (sorting, multiple choice) leaks into the next.
class TPickDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TPickDialog(QWidget *parent = nullptr);

    // Sorted lists drop duplicates; the order given is kept otherwise.
    void setSorted(bool on) { m_sorted = on; }
    void setMultiSelect(bool on);
    void setItems(const QStringList &items);
    void addItem(const QString &item);
    void addItems(const QStringList &items);
    void Clear();
    QStringList items() const;

    void setCaption(const QString &caption) { setWindowTitle(caption); }
    void setCancelCaption(const QString &caption);
    void setListFontSize(int points);
    // A line above the list; none when empty.
    void setHint(const QString &hint);

    // True when the user chose (OK or a double click on an entry).
    bool Execute();
    // The chosen entry; empty when none.
    QString selectedText() const;
    // The chosen entries in list order (multiple choice).
    QStringList selectedTexts() const;
    // Row of the chosen entry; -1 when none.
    int itemIndex() const;

    QLabel *lbDica;
    QListWidget *lbItens;
    QPushButton *botaoOk, *botaoCancelar;

private:
    void reorder();
    bool m_sorted = false;
};
