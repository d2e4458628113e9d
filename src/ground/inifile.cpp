#include "ground/inifile.h"
#include "ground/acessoarquivo.h"
#include "ground/zuverror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString stripValue(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
        v = v.mid(1, v.size() - 2);
    return v;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Control bytes other than tabs, line ends and form feeds mean the file is not text.
bool pareceBinario(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A)
            return true;
    }
    return false;
}

// Windows' own Latin-1: bytes 0x80 to 0x9F are printable there (the five it leaves
// undefined keep their code).
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = (b >= 0x80 && b < 0xA0) ? QChar(kWindows1252[b - 0x80]) : QChar(b);
    }
    return text;
}

QString textoIlegivel(const QString &path, const QString &motivo)
{
    return QStringLiteral("O arquivo de configuração %1 não pode ser lido (%2) e não será usado nem alterado.\r"
                          "Corrija o acesso ao arquivo ou apague-o para que o programa grave um novo.")
        .arg(QDir::toNativeSeparators(path), motivo);
}

// Why a save failed: `erro` is the system's error of the step that failed (0 when
// it set none). The new text is made in a file beside the one it replaces, so a
// folder that is there but takes no new file (a system one) answers "no such file".
QString motivoGravacao(const QString &path, int erro, const QString &textoQt)
{
    if (erro == 0)
        return textoQt;
    if (erro != ENOENT)
        return MotivoErroGravacao(erro);
    // A link is written through: the file it leads to is the one replaced.
    QString alvo = path;
    for (int i = 0; i < 40 && QFileInfo(alvo).isSymLink(); ++i)
        alvo = QFileInfo(alvo).symLinkTarget();
    const QString pasta = QFileInfo(alvo).absolutePath();
    return QFileInfo(pasta).isDir()
               ? QStringLiteral("a pasta %1 não permite criar arquivos").arg(QDir::toNativeSeparators(pasta))
               : QStringLiteral("a pasta %1 não foi encontrada").arg(QDir::toNativeSeparators(pasta));
}

} // namespace

QString IniFile::decodeText(const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(data);
}

IniFile::IniFile(const QString &path) : m_path(path)
{
    // Looked at before opening: a file that is there but cannot be read must not
    // pass for a missing one (its next write would replace every setting), and a
    // pipe or a device is no settings file (opening or reading it may never end).
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        const int erro = errno;
        // A link whose target is gone is there all the same.
        if (erro == ENOENT && NadaNoCaminho(path))
            return;
        m_existed = true;
        m_recusa = textoIlegivel(path, erro == ENOENT ? MotivoInacessivel(path) : MotivoErroSistema(erro));
        return;
    }
    m_existed = true;
    if (!S_ISREG(st.st_mode)) {
        m_recusa = textoIlegivel(path, S_ISDIR(st.st_mode) ? QStringLiteral("é uma pasta, não um arquivo")
                                                           : QStringLiteral("não é um arquivo comum"));
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        const int erro = errno;
        m_recusa = textoIlegivel(path, erro ? MotivoErroSistema(erro) : f.errorString());
        return;
    }
    const QString nome = QDir::toNativeSeparators(path);
    if (f.size() > TamanhoMaximoIni) {
        m_recusa = QStringLiteral("O arquivo de configuração %1 é grande demais (%2 bytes) e não será usado nem alterado.\r"
                                  "Verifique o arquivo ou apague-o para que o programa grave um novo.")
                       .arg(nome).arg(f.size());
        return;
    }
    const QByteArray raw = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        m_recusa = textoIlegivel(path, QStringLiteral("erro de leitura: %1").arg(f.errorString()));
        return;
    }
    if (pareceBinario(raw)) {
        m_recusa = QStringLiteral("O arquivo de configuração %1 está danificado (não é texto) e não será usado nem alterado.\r"
                                  "Verifique o arquivo ou apague-o para que o programa grave um novo.")
                       .arg(nome);
        return;
    }
    if (raw.contains("\r\n"))
        m_eol = QStringLiteral("\r\n");
    m_sections.append(Section{});
    // Each line is decoded on its own: a file edited by hand may hold one line in
    // Latin-1 among UTF-8 ones, and guessing for the whole file would misread the rest.
    const QList<QByteArray> lines = raw.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray bytes = lines[i];
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (i == lines.size() - 1 && bytes.isEmpty())
            break;
        const QString line = decodeText(bytes);
        const QString t = line.trimmed();
        if (t.startsWith('[')) {
            const int close = t.indexOf(']');
            Section s;
            s.name = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
            s.header = line;
            m_sections.append(s);
            continue;
        }
        Line l{line, QString(), QString()};
        const int eq = line.indexOf('=');
        if (!t.isEmpty() && !t.startsWith(';') && eq > 0) {
            l.key = line.left(eq).trimmed();
            l.value = stripValue(line.mid(eq + 1));
        }
        m_sections.last().lines.append(l);
    }
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    for (auto &s : m_sections)
        if (!s.header.isNull() && sameName(s.name, name))
            return &s;
    return nullptr;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    return const_cast<IniFile *>(this)->findSection(name);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty() && sameName(l.key, key))
                return l.value;
    return defaultValue;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty() && sameName(l.key, key))
                return true;
    return false;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const auto &s : m_sections)
        if (!s.header.isNull())
            out << s.name;
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                out << l.key;
    return out;
}

QList<QPair<QString, QString>> IniFile::entries(const QString &section) const
{
    QList<QPair<QString, QString>> out;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                out.append({l.key, l.value});
    return out;
}

QString UmaLinha(const QString &texto)
{
    QString t = texto;
    for (QChar &c : t)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\v') || c == QLatin1Char('\f')
            || c == QChar(0x85) || c == QChar(QChar::LineSeparator) || c == QChar(QChar::ParagraphSeparator))
            c = QLatin1Char(' ');
    return t;
}

void IniFile::writeString(const QString &sectionName, const QString &keyName, const QString &valueText)
{
    // A line break would end the value and start lines of its own (keys, sections).
    const QString section = UmaLinha(sectionName);
    const QString key = UmaLinha(keyName);
    const QString value = UmaLinha(valueText);
    Section *s = findSection(section);
    if (!s) {
        if (m_sections.isEmpty())
            m_sections.append(Section{});
        Section n;
        n.name = section;
        n.header = QLatin1Char('[') + section + QLatin1Char(']');
        m_sections.append(n);
        s = &m_sections.last();
    }
    for (Line &l : s->lines) {
        if (!l.key.isEmpty() && sameName(l.key, key)) {
            l.value = value;
            l.text = l.key + QLatin1Char('=') + value;
            return;
        }
    }
    // New keys go after the section's last key, before trailing blank lines.
    int pos = s->lines.size();
    while (pos > 0 && s->lines[pos - 1].key.isEmpty() && s->lines[pos - 1].text.trimmed().isEmpty())
        --pos;
    s->lines.insert(pos, Line{key + QLatin1Char('=') + value, key, value});
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    if (Section *s = findSection(section))
        s->lines.removeIf([&](const Line &l) { return !l.key.isEmpty() && sameName(l.key, key); });
}

void IniFile::eraseSection(const QString &section)
{
    m_sections.removeIf([&](const Section &s) { return !s.header.isNull() && sameName(s.name, section); });
}

void IniFile::save()
{
    if (!m_recusa.isEmpty())
        throw ZuvError(m_recusa);
    QString out;
    for (const auto &s : m_sections) {
        if (!s.header.isNull())
            out += s.header + m_eol;
        for (const Line &l : s.lines)
            out += l.text + m_eol;
    }
    // The reason told is the system's, read where the step failed: Qt's own text
    // may name none ("Existing file ... is not writable") or the wrong one.
    const QByteArray dados = out.toUtf8();
    QSaveFile f(m_path);
    int erro = 0;
    if (!f.open(QIODevice::WriteOnly)) {
        erro = errno;
    } else if (f.write(dados) != dados.size() || !ConcluirGravacao(f)) {
        erro = errno;
    } else {
        m_existed = true;
        return;
    }
    throw ZuvError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                       .arg(QDir::toNativeSeparators(m_path), motivoGravacao(m_path, erro, f.errorString())));
}

QString ProgramFolder()
{
    QString dir = qEnvironmentVariable("ZUV_HOME");
    if (dir.isEmpty())
        dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    if (!dir.endsWith('/'))
        dir += '/';
    return dir;
}

QString CaminhoIni(const QString &base)
{
    const QString folder = ProgramFolder();
    const QString wanted = base.toLower() + QStringLiteral(".ini");
    if (!NadaNoCaminho(folder + wanted))
        return folder + wanted;
    // A file copied from a case-insensitive system may carry other capitals.
    const QStringList found = QDir(folder).entryList({QStringLiteral("*.ini"), QStringLiteral("*.INI"), QStringLiteral("*.Ini")},
                                                    QDir::Files | QDir::System);
    for (const QString &name : found)
        if (sameName(name, wanted))
            return folder + name;
    return folder + wanted;
}

void GravarIni(const QString &base, const QString &section, const QString &key, const QString &value)
{
    GravarIni(base, {ValorIni{section, key, value}});
}

void GravarIni(const QString &base, const QList<ValorIni> &valores)
{
    IniFile ini(CaminhoIni(base));
    for (const ValorIni &v : valores)
        ini.writeString(v.secao, v.chave, v.valor);
    ini.save();
    // The network settings may hold the database password.
    if (sameName(base, QStringLiteral("rede")))
        QFile::setPermissions(ini.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString ProblemaIni(const QString &base)
{
    return IniFile(CaminhoIni(base)).recusa();
}

QString LerIni(const QString &base, const QString &section, const QString &key)
{
    return IniFile(CaminhoIni(base)).readString(section, key);
}
