#pragma once

#include <QDialog>

class DataSource;
class DbMemo;
class QGroupBox;
class QLabel;
class QPushButton;

// A memo editor bound to one text field of the caller's data set, with a live
// character count. There is no cancel: what is typed goes into the field, and the
// caller's window confirms or cancels the record.
class TTelaMemo : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaMemo(QWidget *parent = nullptr);

    // The bound field and the most characters typed into it (besides the field's size).
    void setMemoField(DataSource *source, const QString &fieldName, int maxLength);
    void setMaxLength(int maxLength);
    int maxLength() const { return m_maxLength; }

    // The editor on one field, modal, as the record windows open it: `titulo` on
    // its group, navy text, at most `maxLength` characters.
    static void Editar(QWidget *parent, const QString &titulo, DataSource *source, const QString &fieldName,
                       int maxLength);

    void FormShow();
    void MemoFieldChange();

    QGroupBox *GroupBox;
    DbMemo *MemoField;
    QLabel *lSize;
    QPushButton *botaoOk;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void limitar();

    int m_maxLength = 220;
    bool m_limitando = false;
};
