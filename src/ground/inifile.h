#pragma once
#include <QString>
#include <QStringList>
#include <QList>

// INI file with the semantics of the classic Windows profile routines:
// sections and keys match regardless of case, values are plain strings,
// comments and order survive a rewrite. Reads each line as UTF-8 or, when its
// bytes are not UTF-8, as Windows Latin-1 (CRLF or LF); writes UTF-8 atomically.
class IniFile
{
public:
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }
    bool existed() const { return m_existed; }
    // Why the file on disk is not used (cannot be read, too large, not text); empty
    // when it is fine or missing. Such a file reads as empty and is never written over.
    const QString &recusa() const { return m_recusa; }

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    // Line breaks in any of them are written as spaces (UmaLinha).
    void writeString(const QString &section, const QString &key, const QString &value);
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;
    // Every key with its value, in file order (repeated keys included).
    QList<QPair<QString, QString>> entries(const QString &section) const;
    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

    // Writes the file; throws ZuvError when it cannot.
    void save();

    // UTF-8 when the bytes are valid UTF-8, else Windows Latin-1 (cp1252: files
    // written on Windows).
    static QString decodeText(const QByteArray &bytes);

private:
    struct Line {
        QString text;      // the line as read (for comments and blanks)
        QString key;       // empty for section headers, comments and blanks
        QString value;
    };
    struct Section {
        QString name;      // empty for lines before the first header
        QString header;    // the header line as read
        QList<Line> lines;
    };
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;

    QString m_path;
    QString m_eol = QStringLiteral("\n");
    bool m_existed = false;
    QString m_recusa;
    QList<Section> m_sections;
};

// The text with every line break (CR, LF and the Unicode ones) made a space: what a
// settings file writes, since a value ends at its line.
QString UmaLinha(const QString &texto);

// Settings files are a few kilobytes; anything this large is not one.
constexpr qint64 TamanhoMaximoIni = 1024 * 1024;

// Why the settings file with this base name is not used; empty when it is fine or missing.
QString ProblemaIni(const QString &base);

// The folder of the program's files, with a trailing '/': ZUV_HOME when set,
// else the executable's folder.
QString ProgramFolder();

// Path of the settings file with this base name ("rede", "Rede" and "REDE" are one file).
QString CaminhoIni(const QString &base);

// Writes one value; throws ZuvError when the file cannot be written.
void GravarIni(const QString &base, const QString &section, const QString &key, const QString &value);
// Writes several values with one replacement of the file: all of them or none.
struct ValorIni
{
    QString secao;
    QString chave;
    QString valor;
};
void GravarIni(const QString &base, const QList<ValorIni> &valores);
// Reads one value; "" when the file, section or key is missing. Never creates the file.
QString LerIni(const QString &base, const QString &section, const QString &key);
