/*
 * Turns INI text into an ordered list of sections and entries and back again. Beside each list
 * runs a hash from folded name to position; single elements are not taken out, so a stored
 * position stays right until the whole document is cleared. Loading clears and parses, the read
 * methods look up section and then entry and fall back on the caller's default, and the write
 * methods replace or append in memory. Only save brings changes to disk. Comment lines and lines
 * without a usable key are not stored, so a load followed by a save drops them.
 */
#include "data/IniFile.h"

#include "platform/system/QVRSaveFile.h"

#include <QFile>

namespace {
// The form under which a section or key name is indexed.
QString indexName(const QString &name)
{
    // Insertions and lookups must both use this form, or a stored name is not found again.
    // "Verein" and "VEREIN" share one index entry, while the text written out keeps the spelling
    // met first.
    return name.toCaseFolded();
}
} // namespace

bool TIniFile::load(const QString &fileName, QString *error)
{
    // Emptied before the file is looked at, so a missing or unreadable file leaves no values of an
    // earlier load behind.
    fSections.clear();
    fSectionIndex.clear();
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
    // The file names the club-year: readable by its owner only.
    const QString grund = QVRSaveFile::schreiben(fileName, toText().toUtf8(),
                                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // An empty reason stands for success.
    if (grund.isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(fileName, grund);
    return false;
}

void TIniFile::parse(const QString &text)
{
    fSections.clear();
    fSectionIndex.clear();
    // Points into the vector that addSection may reallocate; it stays valid because it is set anew
    // right after each such call.
    Section *current = nullptr;
    // A byte order mark left in front of the first bracket would keep that header from being
    // recognised, and its keys would be skipped.
    QString content = text;
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        // Trimming also takes off the carriage return of a CRLF line end.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A repeated header continues the section already there: [A], [B], [a] gives two
            // sections, and the keys under [a] are appended to A.
            current = findSection(name);
            if (!current)
                current = &addSection(name);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Entries before the first header, lines without "=" and lines with nothing before it are
        // skipped. Only the first "=" separates, so "a=b=c" gives key "a" and value "b=c".
        if (!current || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // The first occurrence counts, as with the usual INI readers.
        if (current->index.contains(indexName(key)))
            continue;
        // The size before the append is the position the new entry will have, so this line must
        // come before push_back.
        current->index.insert(indexName(key), current->entries.size());
        current->entries.push_back(Entry{key, value});
    }
}

QString TIniFile::toText() const
{
    QString text;
    bool first = true;
    for (const Section &s : fSections) {
        // A blank line goes between sections, with none before the first.
        if (!first)
            text += QLatin1Char('\n');
        first = false;
        text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const Entry &e : s.entries)
            text += e.key + QLatin1Char('=') + e.value + QLatin1Char('\n');
    }
    return text;
}

// The pointer leads into fSections and may dangle once addSection has appended another section.
const TIniFile::Section *TIniFile::findSection(const QString &name) const
{
    const auto it = fSectionIndex.constFind(indexName(name));
    return it == fSectionIndex.cend() ? nullptr : &fSections[*it];
}

TIniFile::Section *TIniFile::findSection(const QString &name)
{
    const auto it = fSectionIndex.constFind(indexName(name));
    return it == fSectionIndex.cend() ? nullptr : &fSections[*it];
}

// The caller must have found the name missing; a second section of the same name would take over
// the index entry and hide the first.
TIniFile::Section &TIniFile::addSection(const QString &name)
{
    fSectionIndex.insert(indexName(name), fSections.size());
    fSections.push_back(Section{name, {}, {}});
    return fSections.back();
}

const TIniFile::Entry *TIniFile::findEntry(const Section &section, const QString &key)
{
    const auto it = section.index.constFind(indexName(key));
    return it == section.index.cend() ? nullptr : &section.entries[*it];
}

const TIniFile::Entry *TIniFile::findEntry(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    return s ? findEntry(*s, key) : nullptr;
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
    // Text with trailing letters or beyond the range of int, such as "3000000000", fails and gives
    // the default. Base 10 is fixed, so "010" reads as 10.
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
    // Text that is not a number counts as true, even "false"; "0" and "00" are false.
    return !(ok && value == 0);
}

void TIniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Section *s = findSection(section);
    if (!s)
        s = &addSection(section);
    // Line breaks would split the entry; a value is one line.
    QString single = value;
    single.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const auto it = s->index.constFind(indexName(key));
    if (it != s->index.cend()) {
        // Only the value changes; the key keeps its position and its earlier spelling.
        s->entries[*it].value = single;
        return;
    }
    s->index.insert(indexName(key), s->entries.size());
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

// An unknown section gives an empty list, just as one without keys does.
QStringList TIniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            names << e.key;
    return names;
}
