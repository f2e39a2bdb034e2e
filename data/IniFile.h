#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// A small INI document: sections in brackets, one "key=value" a line.
// Section and key names compare case-insensitively; the order of sections
// and keys is kept as read or written. Values are taken as they stand
// (blanks around key and value trimmed), nothing is escaped. Files are UTF-8.
class TIniFile
{
public:
    TIniFile() = default;

    // Reads a file; a missing file gives an empty document and true.
    // False (with a German message) when the file exists but cannot be read.
    bool load(const QString &fileName, QString *error = nullptr);
    // Writes the whole document through a temporary file that replaces the
    // old one only when complete. False (with a German message) on failure.
    bool save(const QString &fileName, QString *error = nullptr) const;

    void parse(const QString &text);
    QString toText() const;

    bool hasKey(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // The default when the key is missing or not a whole number.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // True for every value other than 0; the default when the key is missing or empty.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // Replaces the value in place or appends the key to its section (the
    // section is appended when missing).
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    QStringList sections() const;
    QStringList keys(const QString &section) const;

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    // Sections and keys are found through indexes of their case-folded
    // names, so reading and writing stay linear in the number of keys.
    struct Section
    {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, std::size_t> index;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    Section &addSection(const QString &name);
    static const Entry *findEntry(const Section &section, const QString &key);
    const Entry *findEntry(const QString &section, const QString &key) const;

    std::vector<Section> fSections;
    QHash<QString, std::size_t> fSectionIndex;
};
