#include "data/IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace {
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

bool TIniFile::load(const QString &fileName, QString *error)
{
    fSections.clear();
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                         .arg(fileName, file.errorString());
        return false;
    }
    parse(QString::fromUtf8(file.readAll()));
    return true;
}

bool TIniFile::save(const QString &fileName, QString *error) const
{
    QSaveFile file(fileName);
    const QByteArray data = toText().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                         .arg(fileName, file.errorString());
        return false;
    }
    return true;
}

void TIniFile::parse(const QString &text)
{
    fSections.clear();
    Section *current = nullptr;
    QString content = text;
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = findSection(name);
            if (!current) {
                fSections.push_back(Section{name, {}});
                current = &fSections.back();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!current || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        bool replaced = false;
        for (Entry &e : current->entries) {
            if (sameName(e.key, key)) {
                // The first occurrence counts, as with the usual INI readers.
                replaced = true;
                break;
            }
        }
        if (!replaced)
            current->entries.push_back(Entry{key, value});
    }
}

QString TIniFile::toText() const
{
    QString text;
    bool first = true;
    for (const Section &s : fSections) {
        if (!first)
            text += QLatin1Char('\n');
        first = false;
        text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const Entry &e : s.entries)
            text += e.key + QLatin1Char('=') + e.value + QLatin1Char('\n');
    }
    return text;
}

const TIniFile::Section *TIniFile::findSection(const QString &name) const
{
    for (const Section &s : fSections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

TIniFile::Section *TIniFile::findSection(const QString &name)
{
    for (Section &s : fSections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

const TIniFile::Entry *TIniFile::findEntry(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    for (const Entry &e : s->entries)
        if (sameName(e.key, key))
            return &e;
    return nullptr;
}

bool TIniFile::hasKey(const QString &section, const QString &key) const
{
    return findEntry(section, key) != nullptr;
}

QString TIniFile::readString(const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    const Entry *e = findEntry(section, key);
    return e ? e->value : defaultValue;
}

int TIniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const Entry *e = findEntry(section, key);
    if (!e)
        return defaultValue;
    bool ok = false;
    const int value = e->value.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool TIniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    const Entry *e = findEntry(section, key);
    if (!e || e->value.isEmpty())
        return defaultValue;
    bool ok = false;
    const int value = e->value.toInt(&ok, 10);
    return !(ok && value == 0);
}

void TIniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Section *s = findSection(section);
    if (!s) {
        fSections.push_back(Section{section, {}});
        s = &fSections.back();
    }
    // Line breaks would split the entry; a value is one line.
    QString single = value;
    single.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (Entry &e : s->entries) {
        if (sameName(e.key, key)) {
            e.value = single;
            return;
        }
    }
    s->entries.push_back(Entry{key, single});
}

void TIniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void TIniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::sections() const
{
    QStringList names;
    for (const Section &s : fSections)
        names << s.name;
    return names;
}

QStringList TIniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            names << e.key;
    return names;
}
