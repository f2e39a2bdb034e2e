/*
 * Keeps a table of rows in memory, with a cursor, editing, filtering, sorting, searching and a
 * change log that applyUpdates writes to the database. m_records owns the stored rows, while
 * m_view points to those that pass the filter, in index order, and m_cur is a position in m_view.
 * An edit works on m_buffer: post moves its values into the stored record and keeps the earlier
 * ones as original, cancel drops it. Cells lie in packed arrays whose places come from m_layout,
 * so fields must be fixed before rows are read. Moving the cursor first ends a pending edit, and
 * signals wait while controls are disabled.
 */
#include "platform/dataset/ClientDataSet.h"

#include "platform/dataset/ClientDataSetRows.h"
#include "platform/dataset/ConnectionTransaction.h"

#include <QCollator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <bit>
#include <cmath>

// A named sort order. fields is a semicolon list and descFields names those of them that sort
// downwards; ixDescending in options turns round every field, so descFields only matters without
// it.
struct TClientDataSet::Index
{
    QString name;
    QString fields;
    int options = 0;
    QString descFields;
};

// One node of a parsed filter. And and Or have two children and Not has one; the comparing kinds
// have none and use left and right instead, IsNull and IsNotNull only left.
struct TClientDataSet::FilterNode
{
    enum Kind { And, Or, Not, Compare, IsNull, IsNotNull };
    struct Operand
    {
        QString field;                 // empty: literal
        // Field position, looked up at the first evaluation and then kept, so that the name is not
        // resolved again for each row; -1 means not looked up yet. It is mutable because
        // evalFilter walks the tree as const.
        mutable int index = -1;
        QVariant literal;              // invalid: NULL
    };
    Kind kind = Compare;
    QString op;
    Operand left, right;
    std::vector<std::unique_ptr<FilterNode>> children;
};

// Results of one lookup field by key text. revision is that of the lookup data set when the values
// were collected; it starts at -1 so that a fresh cache counts as out of date and is filled at its
// first use.
struct TClientDataSet::LookupCache
{
    qint64 revision = -1;
    QHash<QString, QVariant> values;
};

using ClientDataSetRows::nullBit;
using ClientDataSetRows::notFound;
using ClientDataSetRows::setNullBit;

namespace {

// Null comes in two forms: the invalid QVariant that cellValue returns and the typed null that
// bindValue makes. An empty string is neither, so empty text and null stay apart.
bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

// Blank parts are dropped and the others trimmed: "A; ;B " gives A and B. The case of the names is
// left as it is.
QStringList splitNames(const QString &names)
{
    QStringList out;
    for (const QString &n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = n.trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

// German sorting rules put Ä beside A instead of behind Z. Both collators are built once at first
// use and kept, since each text comparison of a sort asks for one.
const QCollator &collator(bool caseInsensitive)
{
    static QCollator sensitive = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    static QCollator insensitive = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return caseInsensitive ? insensitive : sensitive;
}

bool isTextVariant(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString;
}

// Three-way comparison of stored values; null sorts first.
int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    // Two nulls count as equal, so a key or a field that is null on both sides is not taken for a
    // difference.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isTextVariant(a) && isTextVariant(b)) {
        const int c = collator(caseInsensitive).compare(a.toString(), b.toString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const int ia = a.metaType().id(), ib = b.metaType().id();
    // Whole numbers are compared as such, because a double holds them exactly only up to 2^53; two
    // larger numbers that differ by one could come out equal below.
    if (ia == QMetaType::LongLong && ib == QMetaType::LongLong) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ia == QMetaType::QByteArray || ib == QMetaType::QByteArray) {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // What is left meets as double, for example a whole number against a decimal one. A text that
    // is no number becomes 0 here.
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Key text for the lookup caches: equal numbers give equal texts.
QString keyText(const QVariant &v)
{
    // Null gets a text of its own, so that it does not share a cache entry with an empty string.
    if (isNullValue(v))
        return QStringLiteral("\x01");
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return QString::number(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
        // A whole double is written like an integer, so 5.0 on one side and 5 on the other both
        // give "5". Below 1e15 the cast to qint64 is exact; the other numbers get 17 digits,
        // enough to tell two different doubles apart.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    default:
        return v.toString();
    }
}

// Turns a stored value into the one given to the SQL driver. Rows hold dates as doubles, so these
// become QDate or QDateTime here, and null becomes a null of the field's own type, so that the
// driver still learns which type is meant.
QVariant bindValue(const TField *f, const QVariant &v)
{
    if (isNullValue(v)) {
        switch (f->dataType()) {
        case TFieldType::Integer: return QVariant(QMetaType::fromType<qint64>());
        case TFieldType::Float:
        case TFieldType::BCD: return QVariant(QMetaType::fromType<double>());
        case TFieldType::Date: return QVariant(QMetaType::fromType<QDate>());
        case TFieldType::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
        case TFieldType::Boolean: return QVariant(QMetaType::fromType<bool>());
        case TFieldType::Blob: return QVariant(QMetaType::fromType<QByteArray>());
        default: return QVariant(QMetaType::fromType<QString>());
        }
    }
    switch (f->dataType()) {
    case TFieldType::Date:
        return QVRFormat::toQDate(v.toDouble());
    case TFieldType::DateTime:
        return QVRFormat::toQDateTime(v.toDouble());
    case TFieldType::BCD:
        // Money and shares go in rounded to the column's scale by the money
        // rule, so the driver's own rounding never decides a half cent, and
        // a sum computed in memory (0.1 + 0.2) still names its row.
        return f->size() > 0 ? QVariant(QVRFormat::roundTo(v.toDouble(), f->size())) : v;
    default:
        return v;
    }
}

// --- filter expression parser ---------------------------------------------

struct Token
{
    enum Type { End, Name, Number, Text, Op, LParen, RParen } type = End;
    QString text;
};

// Recursive descent with one token of look-ahead in m_tok: parseOr calls parseAnd, which calls
// parseNot, which comes back to parseOr for brackets. So AND binds tighter than OR: A=1 OR B=2 AND
// C=3 means A=1 OR (B=2 AND C=3). Any syntax error throws EDatabaseError with the whole expression
// in its text.
class FilterParser
{
public:
    // Reads the first token at once, as the parse methods expect m_tok to be filled. A bad first
    // character therefore throws from the constructor.
    explicit FilterParser(const QString &text) : m_text(text) { advance(); }

    template <typename Node>
    std::unique_ptr<Node> parse()
    {
        auto node = parseOr<Node>();
        // A complete expression must use up the text; in "A=1)" the bracket is left over and fails
        // here.
        if (m_tok.type != Token::End)
            fail();
        return node;
    }

private:
    [[noreturn]] void fail() const
    {
        throw EDatabaseError(QStringLiteral("Ungültiger Filterausdruck: %1").arg(m_text));
    }

    // Keywords have no token type of their own. They arrive as Name and are recognised, in any
    // case, at the places where the grammar asks for them.
    bool isKeyword(const char *word) const
    {
        return m_tok.type == Token::Name && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // Puts the next token into m_tok and leaves m_pos behind it. At the end of the text m_tok
    // stays newly made, and its type is then End.
    void advance()
    {
        const int n = int(m_text.size());
        while (m_pos < n && m_text.at(m_pos).isSpace())
            ++m_pos;
        m_tok = Token();
        if (m_pos >= n)
            return;
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('(')) {
            m_tok.type = Token::LParen;
            ++m_pos;
        } else if (c == QLatin1Char(')')) {
            m_tok.type = Token::RParen;
            ++m_pos;
        } else if (c == QLatin1Char('\'')) {
            QString s;
            int i = m_pos + 1;
            // Two quotes in a row stand for one quote inside the text: 'it''s' gives it's.
            // Reaching the end without a closing quote fails.
            for (;;) {
                if (i >= n)
                    fail();
                if (m_text.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && m_text.at(i + 1) == QLatin1Char('\'')) {
                        s += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    break;
                }
                s += m_text.at(i++);
            }
            m_tok.type = Token::Text;
            m_tok.text = s;
            m_pos = i + 1;
        } else if (c == QLatin1Char('[')) {
            // Everything up to the closing bracket belongs to the name, so a field whose name
            // contains blanks can be written as [Unit price].
            const int end = int(m_text.indexOf(QLatin1Char(']'), m_pos));
            if (end < 0)
                fail();
            m_tok.type = Token::Name;
            m_tok.text = m_text.mid(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && m_pos + 1 < n
                                   && (m_text.at(m_pos + 1).isDigit() || m_text.at(m_pos + 1) == QLatin1Char('.')))) {
            // Digits and points are only gathered here. 1.2.3 becomes a single token, and operand
            // rejects it when the conversion to a number fails.
            int i = m_pos + 1;
            while (i < n && (m_text.at(i).isDigit() || m_text.at(i) == QLatin1Char('.')))
                ++i;
            m_tok.type = Token::Number;
            m_tok.text = m_text.mid(m_pos, i - m_pos);
            m_pos = i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            // After its first character a name may also contain digits, underscores, $ and points,
            // so RDB$ID is one token.
            int i = m_pos + 1;
            while (i < n && (m_text.at(i).isLetterOrNumber() || m_text.at(i) == QLatin1Char('_')
                             || m_text.at(i) == QLatin1Char('$') || m_text.at(i) == QLatin1Char('.')))
                ++i;
            m_tok.type = Token::Name;
            m_tok.text = m_text.mid(m_pos, i - m_pos);
            m_pos = i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
            // Looks one character further, so that A<=5 gives the operator <= and not < followed
            // by a stray =.
            int i = m_pos + 1;
            if (i < n && (m_text.at(i) == QLatin1Char('=') || (c == QLatin1Char('<') && m_text.at(i) == QLatin1Char('>'))))
                ++i;
            m_tok.type = Token::Op;
            m_tok.text = m_text.mid(m_pos, i - m_pos);
            m_pos = i;
        } else {
            fail();
        }
    }

    template <typename Node>
    std::unique_ptr<Node> parseOr()
    {
        return parseChain<Node>("OR", Node::Or, &FilterParser::parseAnd<Node>);
    }

    template <typename Node>
    std::unique_ptr<Node> parseAnd()
    {
        return parseChain<Node>("AND", Node::And, &FilterParser::parseNot<Node>);
    }

    // operand (keyword operand)*, grouped from the left.
    template <typename Node, typename Kind>
    std::unique_ptr<Node> parseChain(const char *keyword, Kind kind, std::unique_ptr<Node> (FilterParser::*operand)())
    {
        auto left = (this->*operand)();
        while (isKeyword(keyword)) {
            advance();
            auto node = std::make_unique<Node>();
            node->kind = kind;
            // For A AND B AND C the second round puts the finished node of A and B here and C
            // beside it. Each And and Or node thus has exactly the two children that evalFilter
            // reads.
            node->children.push_back(std::move(left));
            node->children.push_back((this->*operand)());
            left = std::move(node);
        }
        return left;
    }

    // Reads the tightest unit of the grammar: a NOT with what it negates, an expression in
    // brackets, or a single comparison.
    template <typename Node>
    std::unique_ptr<Node> parseNot()
    {
        if (isKeyword("NOT")) {
            advance();
            auto node = std::make_unique<Node>();
            node->kind = Node::Not;
            // NOT covers only the next unit: NOT A=1 AND B=2 means (NOT A=1) AND B=2. Calling
            // itself also allows NOT NOT.
            node->children.push_back(parseNot<Node>());
            return node;
        }
        // A bracket here opens a whole expression, not a single operand, so (A) = 1 fails while (A
        // = 1) is accepted.
        if (m_tok.type == Token::LParen) {
            advance();
            auto inner = parseOr<Node>();
            if (m_tok.type != Token::RParen)
                fail();
            advance();
            return inner;
        }
        auto node = std::make_unique<Node>();
        node->left = operand<Node>();
        if (isKeyword("IS")) {
            advance();
            // Taken for IS NULL until a NOT turns it round. The word NULL must follow in both
            // cases.
            node->kind = Node::IsNull;
            if (isKeyword("NOT")) {
                node->kind = Node::IsNotNull;
                advance();
            }
            if (!isKeyword("NULL"))
                fail();
            advance();
            return node;
        }
        if (m_tok.type != Token::Op)
            fail();
        node->kind = Node::Compare;
        node->op = m_tok.text;
        advance();
        node->right = operand<Node>();
        return node;
    }

    // A literal or a field name. The word NULL leaves both members as they began, with no field
    // and an invalid literal, which evalFilter reads as null. Whether a field exists is not tested
    // before the filter is evaluated.
    template <typename Node>
    typename Node::Operand operand()
    {
        typename Node::Operand o;
        if (m_tok.type == Token::Text) {
            o.literal = m_tok.text;
        } else if (m_tok.type == Token::Number) {
            // Numbers with a point become double, the others qint64. A whole number too large for
            // 64 bits leaves ok false and is an error.
            bool ok = false;
            if (m_tok.text.contains(QLatin1Char('.')))
                o.literal = m_tok.text.toDouble(&ok);
            else
                o.literal = QVariant::fromValue<qint64>(m_tok.text.toLongLong(&ok));
            if (!ok)
                fail();
        } else if (m_tok.type == Token::Name) {
            if (m_tok.text.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) != 0)
                o.field = m_tok.text;
        } else {
            fail();
        }
        advance();
        return o;
    }

    QString m_text;
    int m_pos = 0;
    Token m_tok;
};

} // namespace

// ============================================================================

TClientDataSet::TClientDataSet(QObject *parent) : QObject(parent) {}

// Defined here, where Index and FilterNode are complete types; deleting them through a unique_ptr
// needs that.
TClientDataSet::~TClientDataSet() = default;

// --- signals while controls may be disabled ----------------------------------

void TClientDataSet::notifyReset()
{
    // While controls are disabled a signal only leaves this mark. enableControls later answers it
    // with one set of signals, however many changes there were.
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    emit reset();
}

// A held-back scroll sets the same mark as a reset, so it comes out as a full reset once the
// controls are enabled.
void TClientDataSet::notifyScroll()
{
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    emit scrolled();
}

// Signals only a real change of state. Methods such as post and startInsert assign m_state
// themselves, because they emit several signals together after all members agree again.
void TClientDataSet::setState(TDataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (m_disableCount > 0)
        m_pendingReset = true;
    else
        emit stateChanged();
}

// An exception from a handler passes on to the caller, so a Before handler can stop an operation
// by throwing.
void TClientDataSet::fire(const TDataSetNotify &event)
{
    if (event)
        event(*this);
}

// Calls nest: each one needs its own enableControls, and signals flow again after the last.
void TClientDataSet::disableControls()
{
    ++m_disableCount;
}

// One call too many is ignored, so the count never falls below zero. With the last call the marked
// changes go out as reset, state and scroll signals; without a mark nothing is sent.
void TClientDataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingReset) {
        m_pendingReset = false;
        emit reset();
        emit stateChanged();
        emit scrolled();
    }
}

// --- fields --------------------------------------------------------------------

static TField *makeField(TClientDataSet *ds, std::vector<std::unique_ptr<TField>> &fields,
                         QHash<QString, int> &index, const QString &name, TFieldType type, int size,
                         TFieldKind kind)
{
    // The duplicate test looks only in index, so the caller must have it up to date. The new field
    // is not entered there: the caller sets m_index and inserts the name.
    if (index.contains(name.toUpper()))
        throw EDatabaseError(QStringLiteral("Feld '%1' ist bereits vorhanden").arg(name));
    fields.push_back(std::make_unique<TField>(ds, name, type, size, kind));
    return fields.back().get();
}

// Declares a data field. This needs a closed data set, because stored rows are laid out by field
// position. From the first declared field on, the opened result must have a column for each data
// field; fields are no longer made from its columns.
TField *TClientDataSet::addField(const QString &name, TFieldType type, int size, bool required)
{
    if (active())
        throw EDatabaseError(QStringLiteral("Felder können nur bei geschlossener Datenmenge angelegt werden"));
    if (!m_persistentFields) {
        // declaring data fields replaces fields made from an earlier query
        std::vector<std::unique_ptr<TField>> kept;
        for (auto &f : m_fields)
            if (f->fieldKind() != TFieldKind::Data)
                kept.push_back(std::move(f));
        m_fields = std::move(kept);
        m_persistentFields = true;
    }
    // Dropping fields may have moved the others, so the name index is built anew before makeField
    // searches it for a duplicate.
    m_fieldIndex.clear();
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fieldIndex.insert(m_fields[i]->fieldName().toUpper(), int(i));
    TField *f = makeField(this, m_fields, m_fieldIndex, name, type, size, TFieldKind::Data);
    f->setRequired(required);
    f->m_index = int(m_fields.size()) - 1;
    m_fieldIndex.insert(name.toUpper(), f->m_index);
    return f;
}

// Leaves m_persistentFields alone, so calculated fields can stand beside data fields that are
// still made from the query's columns. Their values come from OnCalcFields through calcRecord.
TField *TClientDataSet::addCalcField(const QString &name, TFieldType type, int size)
{
    if (active())
        throw EDatabaseError(QStringLiteral("Felder können nur bei geschlossener Datenmenge angelegt werden"));
    TField *f = makeField(this, m_fields, m_fieldIndex, name, type, size, TFieldKind::Calculated);
    f->m_index = int(m_fields.size()) - 1;
    m_fieldIndex.insert(name.toUpper(), f->m_index);
    return f;
}

// A lookup field stores nothing in the row; lookupValue finds its value at each read. keyFields
// names fields of this data set, lookupKeyFields those of lookupDataSet, and the two lists are
// matched by position.
TField *TClientDataSet::addLookupField(const QString &name, TFieldType type, int size,
                                       TClientDataSet *lookupDataSet, const QString &keyFields,
                                       const QString &lookupKeyFields, const QString &lookupResultField)
{
    if (active())
        throw EDatabaseError(QStringLiteral("Felder können nur bei geschlossener Datenmenge angelegt werden"));
    TField *f = makeField(this, m_fields, m_fieldIndex, name, type, size, TFieldKind::Lookup);
    f->setLookup(lookupDataSet, keyFields, lookupKeyFields, lookupResultField);
    f->m_index = int(m_fields.size()) - 1;
    m_fieldIndex.insert(name.toUpper(), f->m_index);
    return f;
}

void TClientDataSet::clearFields()
{
    if (active())
        throw EDatabaseError(QStringLiteral("Felder können nur bei geschlossener Datenmenge entfernt werden"));
    m_fields.clear();
    m_fieldIndex.clear();
    // The caches are keyed by field pointer. They must go with the fields, since a new field could
    // get the address of an old one and find its results.
    m_lookupCaches.clear();
    m_persistentFields = false;
}

QList<TField *> TClientDataSet::fields() const
{
    QList<TField *> out;
    out.reserve(qsizetype(m_fields.size()));
    for (const auto &f : m_fields)
        out.append(f.get());
    return out;
}

// Returns null for an unknown name, where fieldByName throws. Case and outer blanks do not matter:
// " custid " misses at the first try and finds CUSTID at the second.
TField *TClientDataSet::findField(const QString &name) const
{
    // the keys are upper case: a name already written so is found as it is
    auto it = m_fieldIndex.constFind(name);
    if (it == m_fieldIndex.constEnd())
        it = m_fieldIndex.constFind(name.trimmed().toUpper());
    return it == m_fieldIndex.constEnd() ? nullptr : m_fields[size_t(*it)].get();
}

TField *TClientDataSet::fieldByName(const QString &name) const
{
    TField *f = findField(name);
    if (!f)
        throw EDatabaseError(notFound(name));
    return f;
}

QStringList TClientDataSet::fieldNames() const
{
    QStringList out;
    for (const auto &f : m_fields)
        out.append(f->fieldName());
    return out;
}

// The fields that find a row in the table: the provider's, else those inKey.
std::vector<int> TClientDataSet::keyFieldIndexes() const
{
    if (m_provider && !m_provider->keyFields().isEmpty())
        return fieldIndexes(m_provider->keyFields());
    // With neither source the list stays empty; mergeRows then cannot recognise a row and adds
    // each one as new.
    std::vector<int> keys;
    for (const auto &f : m_fields)
        if (f->inKey() && f->fieldKind() == TFieldKind::Data)
            keys.push_back(f->index());
    return keys;
}

// An unknown name throws, so the result has one position for each name, in the order given. locate
// and lookup rely on this when they compare its size with the number of values.
std::vector<int> TClientDataSet::fieldIndexes(const QString &names) const
{
    std::vector<int> out;
    for (const QString &n : splitNames(names))
        out.push_back(fieldByName(n)->index());
    return out;
}

// --- value access ------------------------------------------------------------------

const TClientDataSet::Record *TClientDataSet::activeRecord() const
{
    // Decides which record the field accessors see. During a calculation or a filter it is the one
    // in m_calcRecord, so a handler reads the row in question and not the cursor's; during an edit
    // it is the buffer, otherwise the row at the cursor. Null when there is none.
    if (m_state == TDataSetState::CalcFields || m_state == TDataSetState::Filter)
        return m_calcRecord;
    if ((m_state == TDataSetState::Edit || m_state == TDataSetState::Insert) && m_buffer)
        return m_buffer.get();
    if (m_cur >= 0 && m_cur < int(m_view.size()))
        return m_view[size_t(m_cur)];
    return nullptr;
}

// --- row storage -------------------------------------------------------------------

void TClientDataSet::buildLayout(const std::vector<bool> &later)
{
    // Gives each stored field its place in a row: numbers, dates and booleans take one 64-bit
    // word, strings and memos an entry among the texts, blobs one among the others. Lookup fields
    // get no place.
    auto layout = std::make_unique<Layout>();
    layout->cellSlots.resize(m_fields.size());
    // One null bit per field, rounded up to whole words: 64 fields need one word, 65 need two.
    layout->nullWords = int((m_fields.size() + 63) / 64);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const TField *f = m_fields[i].get();
        Layout::Slot &slot = layout->cellSlots[i];
        if (f->fieldKind() == TFieldKind::Lookup)
            continue;
        switch (f->dataType()) {
        case TFieldType::Integer:
            slot.kind = Layout::Int;
            break;
        case TFieldType::Float:
        case TFieldType::BCD:
        case TFieldType::Date:
        case TFieldType::DateTime:
            slot.kind = Layout::Real;
            break;
        case TFieldType::Boolean:
            slot.kind = Layout::Bool;
            break;
        case TFieldType::String:
        case TFieldType::Memo:
            slot.kind = Layout::Text;
            break;
        case TFieldType::Blob:
            slot.kind = Layout::Other;
            break;
        }
        // Marks a field whose value may be read after the rest of the row. Blobs are never marked,
        // even when later asks for it.
        slot.later = i < later.size() && later[i] && slot.kind != Layout::Other;
        // Slots are numbered per store. Ordinary numbers share their array with the null bits and
        // start behind them: with 70 fields there are two null words, so the first number has
        // index 2. Later fields are counted apart, as they have arrays of their own.
        if (slot.kind == Layout::Text)
            slot.index = slot.later ? layout->laterTexts++ : layout->texts++;
        else if (slot.kind == Layout::Other)
            slot.index = layout->others++;
        else
            slot.index = slot.later ? layout->laterNumbers++ : layout->nullWords + layout->numbers++;
    }
    m_layout = std::move(layout);
}

// Makes a row in which each field is null, with its arrays sized for the current layout. withLater
// also prepares the arrays of the later fields, which are otherwise added on the first write.
TClientDataSet::RowValues TClientDataSet::newValues(bool withLater) const
{
    RowValues v;
    if (withLater)
        v.makeLater(*m_layout);
    v.words.assign(size_t(m_layout->nullWords + m_layout->numbers), 0);
    for (int w = 0; w < m_layout->nullWords; ++w)
        v.words[size_t(w)] = ~quint64(0);           // every field null
    if (m_layout->texts > 0)
        v.texts.resize(size_t(m_layout->texts));
    if (m_layout->others > 0)
        v.others.resize(size_t(m_layout->others));
    return v;
}


// Null is told by the null bit alone. A null slot still holds 0 or an empty text, which would pass
// for a real value.
QVariant TClientDataSet::cellValue(const RowValues &values, int fieldIndex) const
{
    const Layout::Slot slot = m_layout->cellSlots[size_t(fieldIndex)];
    if (slot.kind == Layout::None || nullBit(values.words, fieldIndex))
        return QVariant();
    switch (slot.kind) {
    case Layout::Int:
        return QVariant::fromValue<qint64>(qint64(values.word(slot)));
    case Layout::Real:
        // The word carries the bits of the double, and bit_cast takes them back unchanged. An
        // ordinary cast would convert the word as a number.
        return QVariant(std::bit_cast<double>(values.word(slot)));
    case Layout::Bool:
        return QVariant(values.word(slot) != 0);
    case Layout::Text:
        return QVariant(values.text(slot));
    case Layout::Other:
        return values.others[size_t(slot.index)];
    case Layout::None:
        break;
    }
    return QVariant();
}

// Stores a value of the field's own type (TField::convert); null clears the slot.
void TClientDataSet::setCell(RowValues &values, int fieldIndex, const QVariant &value) const
{
    const Layout::Slot slot = m_layout->cellSlots[size_t(fieldIndex)];
    if (slot.kind == Layout::None)
        return;
    const bool isNull = isNullValue(value);
    // A row may not have its later arrays yet, so they are made before word or text reaches into
    // them.
    if (slot.later)
        values.makeLater(*m_layout);
    setNullBit(values.words, fieldIndex, isNull);
    switch (slot.kind) {
    case Layout::Int:
        values.word(slot) = isNull ? 0 : quint64(value.toLongLong());
        break;
    case Layout::Real:
        values.word(slot) = isNull ? 0 : std::bit_cast<quint64>(value.toDouble());
        break;
    case Layout::Bool:
        values.word(slot) = !isNull && value.toBool() ? 1 : 0;
        break;
    case Layout::Text:
        values.text(slot) = isNull ? QString() : value.toString();
        break;
    case Layout::Other:
        values.others[size_t(slot.index)] = isNull ? QVariant() : value;
        break;
    case Layout::None:
        break;
    }
}

// compareValues on two stored cells without building values first.
int TClientDataSet::compareCells(const Record &a, const Record &b, int fieldIndex, bool caseInsensitive) const
{
    const Layout::Slot slot = m_layout->cellSlots[size_t(fieldIndex)];
    // Lookup fields have no slot and blobs no comparable word, so both take the longer way over
    // rawValue.
    if (slot.kind == Layout::None || slot.kind == Layout::Other)
        return compareValues(rawValue(a, fieldIndex), rawValue(b, fieldIndex), caseInsensitive);
    // The slots are read as they stand, without the ensureComplete that rawValue makes. Whoever
    // compares by a later field must have it filled first, as rebuildView does with completeAll.
    const bool an = nullBit(a.values.words, fieldIndex), bn = nullBit(b.values.words, fieldIndex);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (slot.kind) {
    case Layout::Int: {
        const qint64 x = qint64(a.values.word(slot)), y = qint64(b.values.word(slot));
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Layout::Real: {
        const double x = std::bit_cast<double>(a.values.word(slot)), y = std::bit_cast<double>(b.values.word(slot));
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Layout::Bool: {
        const quint64 x = a.values.word(slot), y = b.values.word(slot);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Layout::Text: {
        const int c = collator(caseInsensitive).compare(a.values.text(slot), b.values.text(slot));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default:
        return 0;
    }
}

// The values as last read or applied. original exists only while a record differs from them;
// without it the current values are still the same.
const TClientDataSet::RowValues &TClientDataSet::originalOf(const Record &rec)
{
    return rec.original ? *rec.original : rec.values;
}

// Value of a field of any kind in a given record. It may cause reading: a later field of a row
// that is still pending is fetched before the cell is looked at.
QVariant TClientDataSet::rawValue(const Record &rec, int fieldIndex) const
{
    const TField *f = m_fields[size_t(fieldIndex)].get();
    if (f->fieldKind() == TFieldKind::Lookup)
        return lookupValue(f, rec);
    if (!m_layout || size_t(fieldIndex) >= m_layout->cellSlots.size())
        return QVariant();
    if (rec.pending >= 0 && m_layout->cellSlots[size_t(fieldIndex)].later)
        ensureComplete(rec);
    return cellValue(rec.values, fieldIndex);
}

QVariant TClientDataSet::lookupValue(const TField *field, const Record &rec) const
{
    TClientDataSet *other = field->lookupDataSet();
    if (!other || !other->active())
        return QVariant();
    // The cache is filled from all rows of the other data set, so those not read yet must come
    // first.
    other->readAllRows();
    const QStringList keys = splitNames(field->keyFields());
    // Each part ends with a separator. Without it the keys 1 and 23 would give the same text as 12
    // and 3.
    QString key;
    for (const QString &k : keys) {
        const TField *kf = findField(k);
        // A key field that is a lookup itself gives null, so lookups of one data set cannot call
        // each other in a circle.
        if (!kf || kf->fieldKind() == TFieldKind::Lookup)
            return QVariant();
        key += keyText(rawValue(rec, kf->index())) + QChar(0x1f);
    }
    auto &cache = m_lookupCaches[field];
    if (!cache)
        cache = std::make_shared<LookupCache>();
    // The other data set raises its revision when rows are opened, posted, deleted or filtered
    // anew. Until that happens one filling serves the reads of all rows here.
    if (cache->revision != other->revision()) {
        cache->values.clear();
        cache->revision = other->revision();
        const QStringList lookupKeys = splitNames(field->lookupKeyFields());
        std::vector<int> idx;
        for (const QString &k : lookupKeys) {
            const TField *kf = other->findField(k);
            if (!kf)
                return QVariant();
            idx.push_back(kf->index());
        }
        const TField *result = other->findField(field->lookupResultField());
        if (!result)
            return QVariant();
        // Only rows in the other data set's view are found, so its filter limits the lookup. If
        // several rows share a key, the first in view order counts.
        for (const Record *r : other->m_view) {
            QString k;
            for (int i : idx)
                k += keyText(other->rawValue(*r, i)) + QChar(0x1f);
            if (!cache->values.contains(k))
                cache->values.insert(k, other->rawValue(*r, result->index()));
        }
    }
    return field->convert(cache->values.value(key));
}

QVariant TClientDataSet::fieldValue(const TField *field) const
{
    const Record *rec = activeRecord();
    if (!rec)
        return QVariant();
    return rawValue(*rec, field->index());
}

void TClientDataSet::checkActive() const
{
    if (!active())
        throw EDatabaseError(QStringLiteral("Die Datenmenge ist geschlossen"));
}

// A lookup field can never be written. While OnCalcFields runs only calculated fields can,
// whatever readOnly says; otherwise the data set must be in Edit or Insert and the field not
// read-only.
void TClientDataSet::checkEditing(const TField *field) const
{
    checkActive();
    if (field->fieldKind() == TFieldKind::Lookup)
        throw EDatabaseError(QStringLiteral("Feld '%1' kann nicht geändert werden").arg(field->fieldName()));
    if (m_state == TDataSetState::CalcFields) {
        if (field->fieldKind() != TFieldKind::Calculated)
            throw EDatabaseError(QStringLiteral("Feld '%1' kann nicht geändert werden").arg(field->fieldName()));
        return;
    }
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        throw EDatabaseError(QStringLiteral("Die Datenmenge ist nicht im Bearbeitungs- oder Einfügemodus"));
    if (field->readOnly())
        throw EDatabaseError(QStringLiteral("Feld '%1' kann nicht geändert werden").arg(field->fieldName()));
}

void TClientDataSet::setFieldValue(TField *field, const QVariant &value)
{
    checkEditing(field);
    Record *rec = m_state == TDataSetState::CalcFields ? m_calcRecord : m_buffer.get();
    if (!rec)
        return;
    setCell(rec->values, field->index(), value);
    // A write by OnCalcFields is part of a calculation. It must neither mark the row as changed by
    // the user nor raise the change events below.
    if (m_state == TDataSetState::CalcFields)
        return;
    // Set by any write, even one of the same value. checkBrowseMode later posts the row if this is
    // set and cancels it if not.
    m_modified = true;
    // Calculated fields are renewed before OnChange runs, so its handler already sees results that
    // fit the new value.
    if (field->fieldKind() == TFieldKind::Data)
        calcRecord(*rec);
    if (field->OnChange)
        field->OnChange(*field);
    if (m_disableCount > 0)
        m_pendingReset = true;
    else {
        emit fieldChanged(field);
        if (m_cur >= 0)
            emit rowChanged(m_cur);
    }
}

void TClientDataSet::calcRecord(Record &rec)
{
    if (!OnCalcFields)
        return;
    bool hasCalc = false;
    for (const auto &f : m_fields)
        hasCalc = hasCalc || f->fieldKind() == TFieldKind::Calculated;
    if (!hasCalc)
        return;
    // Cleared first, so that a field which the handler leaves unset this time does not keep its
    // former result.
    for (const auto &f : m_fields)
        if (f->fieldKind() == TFieldKind::Calculated)
            setCell(rec.values, f->index(), QVariant());
    // A calculation can run in the middle of an edit, so state and record are put back afterwards,
    // also after an exception. A state left at CalcFields would send each later read to
    // m_calcRecord instead of the current row.
    const TDataSetState saved = m_state;
    Record *savedRec = m_calcRecord;
    m_state = TDataSetState::CalcFields;
    m_calcRecord = &rec;
    try {
        OnCalcFields(*this);
    } catch (...) {
        m_state = saved;
        m_calcRecord = savedRec;
        throw;
    }
    m_state = saved;
    m_calcRecord = savedRec;
}

void TClientDataSet::calcAll()
{
    if (!OnCalcFields)
        return;
    // The handler may read any field, so later fields not read yet are completed before the
    // calculations begin.
    if (m_onDemand && std::any_of(m_fields.begin(), m_fields.end(),
                                  [](const auto &f) { return f->fieldKind() == TFieldKind::Calculated; }))
        completeAll();
    for (auto &r : m_records)
        calcRecord(*r);
}

// --- open / close ------------------------------------------------------------------

void TClientDataSet::open()
{
    if (active())
        return;
    fire(BeforeOpen);
    openCore(false);
    fire(AfterOpen);
    if (!isEmpty())
        fire(AfterScroll);
}

// Drops the rows and everything that refers to them: view, buffer, edit target and insert
// position. The timers stop first, so that no further step works on rows that are gone. Fields,
// filter and indexes stay, and the state is left to the caller.
void TClientDataSet::clearRows()
{
    m_behindTimer.stop();
    m_behindFirstStep = false;
    m_behind.reset();
    m_onDemandTimer.stop();
    m_onDemandFirstStep = false;
    m_onDemandWaitsToBeShown = false;
    m_onDemand.reset();
    m_view.clear();
    m_records.clear();
    m_deleted.clear();
    m_buffer.reset();
    m_editTarget = nullptr;
    m_insertBefore = nullptr;
    m_cur = -1;
    m_bof = m_eof = true;
    m_modified = false;
    ++m_revision;
}

void TClientDataSet::fetchRows()
{
    if (!m_provider || !m_provider->dataSet())
        throw EDatabaseError(QStringLiteral("Die Datenmenge hat keinen Provider"));
    TSQLQuery *query = m_provider->dataSet();
    // If this returns true nothing remains to be done; otherwise the query is opened and read row
    // by row below.
    if (fetchRowsDirect(*query))
        return;
    query->open();
    const QSqlRecord rec = query->columns();
    const QStringList names = columnNames(rec);

    // Result column of each field; -1 means that readRows leaves the field null, as for calculated
    // and lookup fields.
    std::vector<int> columnOfField(m_fields.size(), -1);
    if (m_persistentFields) {
        for (size_t fi = 0; fi < m_fields.size(); ++fi) {
            if (m_fields[fi]->fieldKind() != TFieldKind::Data)
                continue;
            int col = -1;
            // columnNames has made the names unique without regard to case, so at most one column
            // can match.
            for (int k = 0; k < names.size(); ++k)
                if (names[k].compare(m_fields[fi]->fieldName(), Qt::CaseInsensitive) == 0)
                    col = k;
            if (col < 0) {
                query->close();
                throw EDatabaseError(notFound(m_fields[fi]->fieldName()));
            }
            columnOfField[fi] = col;
        }
    } else {
        fieldsFromColumns(rec, query->database().driverName() == QLatin1String("QIBASE"));
        columnOfField.assign(m_fields.size(), -1);
        // Data fields made from the result stand in column order, so counting them gives each one
        // its column. Calculated and lookup fields are passed over and keep -1.
        int col = 0;
        for (size_t fi = 0; fi < m_fields.size(); ++fi)
            if (m_fields[fi]->fieldKind() == TFieldKind::Data)
                columnOfField[fi] = col++;
    }

    // Must come after the field list is settled and before readRows, which writes straight into
    // the slots.
    buildLayout();
    readRows(*query, columnOfField, m_records);
    query->close();
}

// The data fields made from the result's columns, those of an earlier open
// kept when the columns are the same. pUtf8Bytes: text lengths are in bytes
// of UTF-8 (the Firebird connection's).
void TClientDataSet::fieldsFromColumns(const QSqlRecord &rec, bool pUtf8Bytes)
{
    const QStringList names = columnNames(rec);
    auto typeOf = [&](int i) {
        const QSqlField f = rec.field(i);
        switch (f.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return TFieldType::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            // A column with decimal places becomes BCD. Their number is kept as the size of the
            // field, and bindValue rounds to it when writing.
            return f.precision() > 0 ? TFieldType::BCD : TFieldType::Float;
        case QMetaType::QDate:
            return TFieldType::Date;
        case QMetaType::QDateTime:
        case QMetaType::QTime:
            return TFieldType::DateTime;
        case QMetaType::Bool:
            return TFieldType::Boolean;
        case QMetaType::QByteArray:
            return TFieldType::Blob;
        default:
            return TFieldType::String;
        }
    };

    std::vector<TField *> data;
    for (const auto &f : m_fields)
        if (f->fieldKind() == TFieldKind::Data)
            data.push_back(f.get());
    // The fields are kept when the number, names and types of the columns agree, so TField
    // pointers held elsewhere survive closing and opening again. A different length alone does not
    // count as a change.
    bool same = int(data.size()) == names.size();
    for (size_t i = 0; same && i < data.size(); ++i)
        same = data[i]->fieldName().compare(names[int(i)], Qt::CaseInsensitive) == 0
               && data[i]->dataType() == typeOf(int(i));
    if (!same) {
        std::vector<std::unique_ptr<TField>> rebuilt;
        for (int i = 0; i < names.size(); ++i) {
            const QSqlField sf = rec.field(i);
            const TFieldType t = typeOf(i);
            // Text of 30 characters is reported as 120 by Firebird and becomes 30 below. An
            // unknown length, given as a negative number, ends as 0.
            int size = t == TFieldType::String ? int(sf.length()) : (t == TFieldType::BCD ? int(sf.precision()) : 0);
            // the Firebird driver counts bytes of the UTF-8 connection, four per character
            if (t == TFieldType::String && pUtf8Bytes && size % 4 == 0)
                size /= 4;
            if (size < 0)
                size = 0;
            rebuilt.push_back(std::make_unique<TField>(this, names[i], t, size, TFieldKind::Data));
            rebuilt.back()->setRequired(false);
        }
        // Calculated and lookup fields move behind the new data fields. Their positions change
        // with that, so m_index and the name index are set again for all fields.
        for (auto &f : m_fields)
            if (f->fieldKind() != TFieldKind::Data)
                rebuilt.push_back(std::move(f));
        m_fields = std::move(rebuilt);
        m_fieldIndex.clear();
        for (size_t i = 0; i < m_fields.size(); ++i) {
            m_fields[i]->m_index = int(i);
            m_fieldIndex.insert(m_fields[i]->fieldName().toUpper(), int(i));
        }
    }
}

QStringList TClientDataSet::columnNames(const QSqlRecord &rec)
{
    QStringList raw;
    for (int i = 0; i < rec.count(); ++i)
        raw << rec.fieldName(i);
    return columnNames(raw);
}

// Column names of a result, repeated ones with _1, _2 ...
QStringList TClientDataSet::columnNames(const QStringList &raw)
{
    QStringList names;
    QHash<QString, int> seen;
    for (const QString &column : raw) {
        const QString base = column.trimmed();
        QString name = base;
        int n = seen.value(base.toUpper(), 0);
        // NAME, NAME, NAME becomes NAME, NAME_1, NAME_2. Testing against all names so far also
        // steps over a column that is really called NAME_1: NAME, NAME_1, NAME ends with NAME_2.
        while (names.contains(name, Qt::CaseInsensitive)) {
            ++n;
            name = base + QStringLiteral("_%1").arg(n);
        }
        seen.insert(base.toUpper(), n);
        names.append(name);
    }
    return names;
}

void TClientDataSet::readRows(TSQLQuery &query, const std::vector<int> &columnOfField,
                              std::vector<std::unique_ptr<Record>> &out)
{
    QSqlQuery &q = query.cursor();
    // Each column converted once, straight into its slot.
    struct Column
    {
        int field;
        int column;
        Layout::Slot slot;
        const TField *f;
    };
    // Gathers column, slot and field once, so the row loop need not go through the whole field
    // list each time.
    std::vector<Column> read;
    for (size_t fi = 0; fi < m_fields.size(); ++fi)
        if (columnOfField[fi] >= 0)
            read.push_back({int(fi), columnOfField[fi], m_layout->cellSlots[fi], m_fields[fi].get()});
    // Each row starts as a copy of this one, in which everything is null. A null column can
    // therefore simply be skipped.
    const RowValues empty = newValues();
    while (q.next()) {
        auto r = std::make_unique<Record>();
        // Ids rise in the order of reading. Bookmarks name rows by them, and cancelUpdates sorts
        // by them to bring restored rows back to their places.
        r->id = m_nextId++;
        r->values = empty;
        RowValues &values = r->values;
        for (const Column &c : read) {
            const QVariant v = q.value(c.column);
            if (isNullValue(v))
                continue;
            switch (c.f->dataType()) {
            case TFieldType::Integer:
                values.word(c.slot) = quint64(v.toLongLong());
                break;
            case TFieldType::Float:
            case TFieldType::BCD:
                values.word(c.slot) = std::bit_cast<quint64>(v.toDouble());
                break;
            case TFieldType::String:
            case TFieldType::Memo:
                // Text may arrive as bytes, which are decoded as UTF-8 here.
                values.text(c.slot) = v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                                                   : v.toString();
                break;
            // Dates, booleans and blobs go through convert and setCell. setCell sets the null bit
            // by the converted value, so the line below the switch, which marks the cell as
            // filled, must be skipped.
            default:
                setCell(values, c.field, c.f->convert(v));
                continue;
            }
            setNullBit(values.words, c.field, false);
        }
        out.push_back(std::move(r));
    }
    // next returns false at the end of the rows and also on an error, so the loop alone cannot
    // tell whether all rows have come.
    query.checkFetched();
}

// Takes the rows of another query into the open data set. A row whose key is already here replaces
// the stored values, including changes not applied yet, and others are added. Replaced rows count
// as unmodified, so applyUpdates does not write them.
int TClientDataSet::mergeRows(TSQLQuery &query)
{
    checkActive();
    if (m_state != TDataSetState::Browse)
        throw EDatabaseError(QStringLiteral("Die Datenmenge wird gerade bearbeitet"));
    // Without the remaining rows, one that is merely unread would be taken for new and end up here
    // twice.
    readAllRows();
    std::vector<std::unique_ptr<Record>> fresh;
    if (!readAllDirect(query, false, fresh)) {
        query.open();
        const QStringList names = columnNames(query.columns());
        std::vector<int> columnOfField(m_fields.size(), -1);
        for (size_t fi = 0; fi < m_fields.size(); ++fi) {
            if (m_fields[fi]->fieldKind() != TFieldKind::Data)
                continue;
            for (int k = 0; k < names.size() && columnOfField[fi] < 0; ++k)
                if (names[k].compare(m_fields[fi]->fieldName(), Qt::CaseInsensitive) == 0)
                    columnOfField[fi] = k;
            if (columnOfField[fi] < 0) {
                query.close();
                throw EDatabaseError(notFound(m_fields[fi]->fieldName()));
            }
        }
        readRows(query, columnOfField, fresh);
        query.close();
    }

    const std::vector<int> keys = keyFieldIndexes();
    for (auto &row : fresh) {
        Record *target = nullptr;
        if (!keys.empty())
            for (auto &r : m_records) {
                const bool same = std::all_of(keys.begin(), keys.end(),
                                              [&](int k) { return compareCells(*r, *row, k, false) == 0; });
                if (same) {
                    target = r.get();
                    break;
                }
            }
        if (target) {
            takeOnDemand(*target);           // every field read now
            target->values = std::move(row->values);
            target->original.reset();
            target->status = TUpdateStatus::Unmodified;
        } else {
            // Only the ownership moves to m_records; the record stays at its address, so target
            // remains valid after the move.
            target = row.get();
            m_records.push_back(std::move(row));
        }
        // Filter and index may use calculated fields, so these are computed before the row gets
        // its place. placeRecord moves m_cur as well, so the cursor follows the merged rows.
        calcRecord(*target);
        placeRecord(target, m_cur);
    }
    endOnDemandWhenDone();
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    ++m_revision;
    notifyReset();
    notifyScroll();
    // The vector keeps its length although added rows were moved out of it, so replaced and added
    // rows are both counted.
    return int(fresh.size());
}

void TClientDataSet::openCore(bool)
{
    clearRows();
    if (m_fields.empty() && !m_provider)
        throw EDatabaseError(QStringLiteral("Die Datenmenge hat keinen Provider"));
    fetchRows();
    // Set before calcAll, because calcRecord puts back the state it found.
    m_state = TDataSetState::Browse;
    calcAll();
    rebuildView(nullptr);
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    ++m_revision;
    if (m_disableCount > 0)
        m_pendingReset = true;
    else {
        emit stateChanged();
        emit reset();
        emit scrolled();
    }
}

// Opens an empty data set from the fields alone, without a provider or a query. One that is open
// is closed first, with its close events; the open events are not fired.
void TClientDataSet::createDataSet()
{
    if (active())
        close();
    if (m_fields.empty())
        throw EDatabaseError(QStringLiteral("Die Datenmenge hat keine Felder"));
    clearRows();
    buildLayout();
    m_state = TDataSetState::Browse;
    rebuildView(nullptr);
    m_cur = -1;
    m_bof = m_eof = true;
    if (m_disableCount > 0)
        m_pendingReset = true;
    else {
        emit stateChanged();
        emit reset();
        emit scrolled();
    }
}

// Drops an edit under way without posting it and without the cancel events. Changes that were not
// applied go with the rows.
void TClientDataSet::close()
{
    if (!active())
        return;
    fire(BeforeClose);
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        m_buffer.reset();
    clearRows();
    m_state = TDataSetState::Inactive;
    if (m_disableCount > 0)
        m_pendingReset = true;
    else {
        emit stateChanged();
        emit reset();
    }
    fire(AfterClose);
}

// Removes the rows without logging deletions, so a later applyUpdates does not delete them in the
// database. The data set stays open, with its fields and layout.
void TClientDataSet::emptyDataSet()
{
    checkActive();
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        cancel();
    clearRows();
    notifyReset();
    notifyScroll();
}

void TClientDataSet::refresh()
{
    checkActive();
    // May post a pending edit, so it must come before changes are counted: a row just posted has
    // to stop the refresh too.
    checkBrowseMode();
    if (changeCount() > 0)
        throw EDatabaseError(QStringLiteral("Die Datenmenge hat noch nicht übernommene Änderungen"));
    if (!m_provider)
        return;
    fire(BeforeRefresh);
    // remember the current record by its key, else by position
    QStringList keys;
    if (!m_provider->keyFields().isEmpty())
        keys = splitNames(m_provider->keyFields());
    else
        for (const auto &f : m_fields)
            if (f->inKey())
                keys.append(f->fieldName());
    // Read now, as the rows are gone after clearRows. Without a current row the list stays empty
    // and no key is searched for later.
    QVariantList keyValues;
    const int oldRow = m_cur;
    if (m_cur >= 0)
        for (const QString &k : keys)
            keyValues.append(fieldByName(k)->asVariant());

    clearRows();
    fetchRows();
    // The remembered record may be anywhere in the result, so all rows are needed before the
    // search.
    readAllRows();
    calcAll();
    rebuildView(nullptr);
    // Falls back to the old row number, held within the new range: row 9 in a result of five rows
    // becomes row 4, the last one.
    m_cur = m_view.empty() ? -1 : qBound(0, oldRow, int(m_view.size()) - 1);
    if (!keys.isEmpty() && !keyValues.isEmpty()) {
        const std::vector<int> idx = fieldIndexes(keys.join(QLatin1Char(';')));
        for (size_t i = 0; i < m_view.size(); ++i)
            if (matches(*m_view[i], idx, keyValues, 0)) {
                m_cur = int(i);
                break;
            }
    }
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    ++m_revision;
    notifyReset();
    notifyScroll();
    fire(AfterRefresh);
}

// --- view: filter and index order -------------------------------------------------

bool TClientDataSet::evalFilter(const FilterNode &node, const Record &rec) const
{
    switch (node.kind) {
    case FilterNode::And:
        return evalFilter(*node.children[0], rec) && evalFilter(*node.children[1], rec);
    case FilterNode::Or:
        return evalFilter(*node.children[0], rec) || evalFilter(*node.children[1], rec);
    case FilterNode::Not:
        return !evalFilter(*node.children[0], rec);
    default:
        break;
    }
    // Value of one side of a comparison. A literal is converted to the type of the field on the
    // other side, so both meet as the same type; if that fails it is compared as it was written.
    auto value = [&](const FilterNode::Operand &o, const TField *other) -> QVariant {
        if (!o.field.isEmpty()) {
            if (o.index < 0)
                o.index = fieldByName(o.field)->index();
            return rawValue(rec, o.index);
        }
        if (other) {
            try {
                return other->convert(o.literal);
            } catch (const EDatabaseError &) {
                return o.literal;
            }
        }
        return o.literal;
    };
    const TField *lf = node.left.field.isEmpty() ? nullptr : fieldByName(node.left.field);
    const TField *rf = node.right.field.isEmpty() ? nullptr : fieldByName(node.right.field);
    const QVariant a = value(node.left, rf);
    if (node.kind == FilterNode::IsNull)
        return isNullValue(a);
    if (node.kind == FilterNode::IsNotNull)
        return !isNullValue(a);
    const QVariant b = value(node.right, lf);
    const bool an = isNullValue(a), bn = isNullValue(b);
    // Unlike in SQL, = and <> give a definite answer for null: null = null is true, and so is null
    // <> 5. The order comparisons are false when a side is null, and a NOT around them makes that
    // true.
    if (an || bn) {
        if (node.op == QLatin1String("="))
            return an && bn;
        if (node.op == QLatin1String("<>"))
            return an != bn;
        return false;
    }
    int c;
    // Text is compared by character codes and not by the collator that sorts the view. Equality is
    // therefore exact, and < and > follow code order, in which Z stands before a.
    if (isTextVariant(a) && isTextVariant(b)) {
        const int s = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        c = s < 0 ? -1 : (s > 0 ? 1 : 0);
    } else {
        c = compareValues(a, b, false);
    }
    if (node.op == QLatin1String("="))
        return c == 0;
    if (node.op == QLatin1String("<>"))
        return c != 0;
    if (node.op == QLatin1String("<"))
        return c < 0;
    if (node.op == QLatin1String(">"))
        return c > 0;
    if (node.op == QLatin1String("<="))
        return c <= 0;
    if (node.op == QLatin1String(">="))
        return c >= 0;
    return false;
}

bool TClientDataSet::passesFilter(Record &rec)
{
    if (!m_filtered)
        return true;
    if (m_filterTree && !evalFilter(*m_filterTree, rec))
        return false;
    if (OnFilterRecord) {
        // The handler gets the data set and not the row. Filter state and m_calcRecord make its
        // fields read from rec for the length of the call, and both are put back even if the
        // handler throws.
        const TDataSetState saved = m_state;
        Record *savedRec = m_calcRecord;
        m_state = TDataSetState::Filter;
        m_calcRecord = &rec;
        bool ok = false;
        try {
            ok = OnFilterRecord(*this);
        } catch (...) {
            m_state = saved;
            m_calcRecord = savedRec;
            throw;
        }
        m_state = saved;
        m_calcRecord = savedRec;
        return ok;
    }
    return true;
}

bool TClientDataSet::rowLess(const Record *a, const Record *b) const
{
    for (size_t k = 0; k < m_sortKeys.size(); ++k) {
        const int fi = m_sortKeys[k].first;
        const int c = compareCells(*a, *b, fi, m_sortCaseInsensitive[k]);
        if (c != 0)
            return m_sortKeys[k].second ? c > 0 : c < 0;
    }
    // Rows equal in all keys are not less in either direction, so the stable sort leaves them in
    // storage order.
    return false;
}

// Fills m_sortKeys and m_sortCaseInsensitive in step, one entry per sort field. A chosen index
// goes before m_indexFieldNames, and without either there are no keys and rows keep their storage
// order. Fields "A;B" with descFields "B" sort A upwards and B downwards.
void TClientDataSet::resolveSortKeys()
{
    m_sortKeys.clear();
    m_sortCaseInsensitive.clear();
    QString fields;
    int options = 0;
    QStringList desc;
    if (!m_indexName.isEmpty()) {
        for (const auto &ix : m_indexes)
            if (ix->name.compare(m_indexName, Qt::CaseInsensitive) == 0) {
                fields = ix->fields;
                options = ix->options;
                desc = splitNames(ix->descFields);
            }
    } else {
        fields = m_indexFieldNames;
    }
    for (const QString &name : splitNames(fields)) {
        const TField *f = fieldByName(name);
        bool descending = (options & ixDescending) != 0;
        for (const QString &d : desc)
            descending = descending || d.compare(name, Qt::CaseInsensitive) == 0;
        m_sortKeys.emplace_back(f->index(), descending);
        m_sortCaseInsensitive.push_back((options & ixCaseInsensitive) != 0);
    }
}

void TClientDataSet::rebuildView(const Record *keep)
{
    if (m_filtered && !m_filterText.isEmpty() && !m_filterTree)
        m_filterTree = FilterParser(m_filterText).parse<FilterNode>();
    resolveSortKeys();
    if (m_onDemand) {
        bool needed = m_filtered && (m_filterTree || OnFilterRecord);
        for (const auto &[field, descending] : m_sortKeys)
            needed = needed || m_layout->cellSlots[size_t(field)].later;
        // The text filter, the filter handler and the sort may read cells not fetched yet, so
        // those are completed before the first row is tested.
        if (needed)
            completeAll();
    }
    // Built aside and moved in at the end, so an exception from a filter leaves m_view as it was.
    std::vector<Record *> view;
    view.reserve(m_records.size());
    for (auto &r : m_records)
        if (passesFilter(*r))
            view.push_back(r.get());
    if (!m_sortKeys.empty()) {
        const auto less = [this](const Record *a, const Record *b) { return rowLess(a, b); };
        // Rows often arrive in the index's order already: one pass finds that.
        if (!std::is_sorted(view.begin(), view.end(), less))
            std::stable_sort(view.begin(), view.end(), less);
    }
    m_view = std::move(view);
    // keep is the record on which the cursor should stay. If the filter has dropped it, the row
    // number is kept instead, as far as the new view reaches.
    if (keep) {
        for (size_t i = 0; i < m_view.size(); ++i)
            if (m_view[i] == keep) {
                m_cur = int(i);
                return;
            }
    }
    if (m_view.empty())
        m_cur = -1;
    else
        m_cur = qBound(0, m_cur, int(m_view.size()) - 1);
}

void TClientDataSet::reorder()
{
    if (!active())
        return;
    checkBrowseMode();
    readAllRows();
    // Taken only after checkBrowseMode and readAllRows, as either may change what stands at the
    // cursor.
    const Record *keep = (m_cur >= 0 && m_cur < int(m_view.size())) ? m_view[size_t(m_cur)] : nullptr;
    rebuildView(keep);
    if (!keep && !m_view.empty())
        m_cur = 0;
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    ++m_revision;
    notifyReset();
    notifyScroll();
}

// On an open data set the names are tested before anything is stored, so an unknown one throws and
// leaves the order as it was. A field list and a named index exclude each other: setting one
// clears the other.
void TClientDataSet::setIndexFieldNames(const QString &fields)
{
    if (active())
        for (const QString &n : splitNames(fields))
            fieldByName(n);
    m_indexFieldNames = fields;
    m_indexName.clear();
    reorder();
}

// Only declares the index; setIndexName puts it in force. Names are unique without regard to case.
void TClientDataSet::addIndex(const QString &name, const QString &fields, int options, const QString &descFields)
{
    if (active()) {
        for (const QString &n : splitNames(fields))
            fieldByName(n);
    }
    if (splitNames(fields).isEmpty())
        throw EDatabaseError(QStringLiteral("Index '%1' hat keine Felder").arg(name));
    for (const auto &ix : m_indexes)
        if (ix->name.compare(name, Qt::CaseInsensitive) == 0)
            throw EDatabaseError(QStringLiteral("Index '%1' ist bereits vorhanden").arg(name));
    auto ix = std::make_unique<Index>();
    ix->name = name;
    ix->fields = fields;
    ix->options = options;
    ix->descFields = descFields;
    m_indexes.push_back(std::move(ix));
}

void TClientDataSet::deleteIndex(const QString &name)
{
    const auto it = std::find_if(m_indexes.begin(), m_indexes.end(), [&](const auto &ix) {
        return ix->name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == m_indexes.end())
        throw EDatabaseError(QStringLiteral("Index '%1' nicht gefunden").arg(name));
    // Noted so that deleting the index in use also ends its order; the rows then go back to
    // storage order. Deleting another index leaves the view alone.
    const bool wasActive = m_indexName.compare(name, Qt::CaseInsensitive) == 0;
    m_indexes.erase(it);
    if (wasActive) {
        m_indexName.clear();
        reorder();
    }
}

QStringList TClientDataSet::indexNames() const
{
    QStringList out;
    for (const auto &ix : m_indexes)
        out.append(ix->name);
    return out;
}

// An empty name ends the order by index. An unknown name throws before anything is changed.
void TClientDataSet::setIndexName(const QString &name)
{
    if (!name.isEmpty()) {
        const bool known = std::any_of(m_indexes.begin(), m_indexes.end(), [&](const auto &ix) {
            return ix->name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            throw EDatabaseError(QStringLiteral("Index '%1' nicht gefunden").arg(name));
    }
    m_indexName = name;
    m_indexFieldNames.clear();
    reorder();
}

// The expression is parsed first, so a faulty one throws and the former filter stays in force. A
// blank expression leaves no tree, and then only OnFilterRecord can keep rows out. The view
// changes only while filtering is switched on.
void TClientDataSet::setFilter(const QString &expression)
{
    std::unique_ptr<FilterNode> tree;
    if (!expression.trimmed().isEmpty())
        tree = FilterParser(expression).parse<FilterNode>();
    m_filterText = expression;
    m_filterTree = std::move(tree);
    if (m_filtered)
        refilter();
}

void TClientDataSet::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    refilter();
}

void TClientDataSet::refilter()
{
    if (!active())
        return;
    checkBrowseMode();
    readAllRows();
    const Record *keep = (m_cur >= 0 && m_cur < int(m_view.size())) ? m_view[size_t(m_cur)] : nullptr;
    rebuildView(keep);
    // When the record is gone, rebuildView has kept the row number. After a filter change the
    // cursor goes to the first row instead, so it is checked here whether the record is still in
    // the view.
    bool kept = false;
    for (const Record *r : m_view)
        kept = kept || r == keep;
    if (!kept)
        m_cur = m_view.empty() ? -1 : 0;
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    ++m_revision;
    notifyReset();
    notifyScroll();
}

// --- cursor ------------------------------------------------------------------------

int TClientDataSet::recordCount()
{
    readAllRows();
    return viewRowCount();
}

// Counts the rows at hand without reading any further, where recordCount reads the rest first.
int TClientDataSet::viewRowCount() const
{
    return active() ? int(m_view.size()) : 0;
}

// One row at hand is answer enough; only when there is none are the remaining rows read.
bool TClientDataSet::isEmpty()
{
    return viewRowCount() == 0 && recordCount() == 0;
}

// Reading the rest may put rows before the current one, so the flag is looked at again afterwards.
bool TClientDataSet::bof()
{
    if (m_bof)
        readAllRows();
    return m_bof;
}

// Counts from 1, while m_cur counts from 0; 0 means that there is no current row.
int TClientDataSet::recNo()
{
    readAllRows();
    if (!active() || m_cur < 0)
        return 0;
    return m_cur + 1;
}

// The common step of the cursor methods: ends a pending edit, fires BeforeScroll and holds row
// within the view. Callers set m_bof and m_eof and fire AfterScroll themselves, after the move.
void TClientDataSet::moveTo(int row)
{
    checkActive();
    checkBrowseMode();
    fire(BeforeScroll);
    // Read after checkBrowseMode, since posting may already have moved the cursor. The scroll
    // signal is then sent only for the move made here.
    const int old = m_cur;
    m_cur = m_view.empty() ? -1 : qBound(0, row, int(m_view.size()) - 1);
    if (old != m_cur)
        notifyScroll();
}

void TClientDataSet::setRecNo(int recNo)
{
    readAllRows();
    setCurrentRow(recNo - 1);
}

void TClientDataSet::setCurrentRow(int row)
{
    moveTo(row);
    // Going to a row by number clears both flags, even on the first or last row; they are set only
    // when the view is empty.
    m_bof = m_view.empty();
    m_eof = m_view.empty();
    fire(AfterScroll);
}

void TClientDataSet::first()
{
    readAllRows();
    moveTo(0);
    m_bof = true;
    m_eof = m_view.empty();
    fire(AfterScroll);
}

void TClientDataSet::last()
{
    moveTo(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
    fire(AfterScroll);
}

void TClientDataSet::next()
{
    checkActive();
    if (m_cur + 1 >= int(m_view.size())) {
        checkBrowseMode();
        // a cancelled pending insert may have removed the row
        if (m_cur + 1 >= int(m_view.size())) {
            // The cursor stays on the last row and only the flag reports the end. A loop that
            // stops on this flag thus handles the last row once.
            m_eof = true;
            return;
        }
    }
    moveTo(m_cur + 1);
    m_bof = false;
    m_eof = false;
    fire(AfterScroll);
}

void TClientDataSet::prior()
{
    checkActive();
    // With all rows read the current one may no longer be the first, so m_cur is tested once more
    // below.
    if (m_cur <= 0)
        readAllRows();
    if (m_cur <= 0) {
        checkBrowseMode();
        m_bof = true;
        return;
    }
    moveTo(m_cur - 1);
    m_bof = false;
    m_eof = false;
    fire(AfterScroll);
}

// Goes step by step, so each step fires its own scroll events. The result is the distance really
// covered: from row 1 of rows 0 to 2, moveBy(5) returns 1. A negative distance goes back.
int TClientDataSet::moveBy(int distance)
{
    const int before = m_cur;
    for (int i = 0; i < distance; ++i)
        next();
    for (int i = 0; i < -distance; ++i)
        prior();
    return m_cur - before;
}

// The id of the record and not its row, so it still fits after sorting or filtering. Rows read
// again by refresh get new ids, and earlier bookmarks do not find them. 0 means no row.
TBookmark TClientDataSet::bookmark() const
{
    if (!active() || m_cur < 0 || m_cur >= int(m_view.size()))
        return 0;
    return m_view[size_t(m_cur)]->id;
}

int TClientDataSet::rowOfBookmark(TBookmark bookmark) const
{
    for (size_t i = 0; i < m_view.size(); ++i)
        if (m_view[i]->id == bookmark)
            return int(i);
    return -1;
}

bool TClientDataSet::bookmarkValid(TBookmark bookmark) const
{
    return bookmark != 0 && rowOfBookmark(bookmark) >= 0;
}

void TClientDataSet::gotoBookmark(TBookmark bookmark)
{
    checkActive();
    checkBrowseMode();
    const int row = rowOfBookmark(bookmark);
    if (row < 0)
        throw EDatabaseError(QStringLiteral("Datensatz nicht gefunden"));
    moveTo(row);
    m_bof = m_eof = false;
    fire(AfterScroll);
}

// --- editing -------------------------------------------------------------------------

void TClientDataSet::checkBrowseMode()
{
    // Ends an edit before the cursor or the view changes. updateRecord comes first, so that
    // listeners can still hand over input, which may set m_modified; after that a changed row is
    // posted and an untouched one cancelled.
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert) {
        emit updateRecord();
        if (m_modified)
            post();
        else
            cancel();
    }
}

void TClientDataSet::edit()
{
    checkActive();
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        return;
    if (m_view.empty()) {
        insert();
        return;
    }
    readAllRows();
    fire(BeforeEdit);
    m_editTarget = m_view[size_t(m_cur)];
    // The buffer is a copy of the record, so later fields must be there before it is made. post
    // moves the whole buffer back and would otherwise lose them.
    ensureComplete(*m_editTarget);
    m_buffer = std::make_unique<Record>(*m_editTarget);
    m_modified = false;
    setState(TDataSetState::Edit);
    fire(AfterEdit);
}

void TClientDataSet::startInsert(bool appendAtEnd)
{
    checkActive();
    checkBrowseMode();
    readAllRows();
    fire(BeforeInsert);
    fire(BeforeScroll);
    // abandonInsert brings the cursor back to this row.
    m_cursorBeforeInsert = m_cur;
    m_buffer = std::make_unique<Record>();
    m_buffer->id = m_nextId++;
    m_buffer->values = newValues();
    m_buffer->status = TUpdateStatus::Inserted;
    if (appendAtEnd || m_view.empty()) {
        m_insertBefore = nullptr;
        // The view shows the buffer itself until post or cancel, while m_records does not own it
        // yet. Code that frees the buffer must take this pointer out first.
        m_view.push_back(m_buffer.get());
        m_cur = int(m_view.size()) - 1;
    } else {
        // Remembers the record and not a position, because an index or a filter can make positions
        // in m_view and m_records differ.
        m_insertBefore = m_view[size_t(m_cur)];
        m_view.insert(m_view.begin() + m_cur, m_buffer.get());
    }
    m_editTarget = nullptr;
    m_bof = m_eof = false;
    // Set before OnNewRecord, whose handler fills in starting values and may only write in this
    // state.
    m_state = TDataSetState::Insert;
    if (OnNewRecord) {
        try {
            OnNewRecord(*this);
        } catch (...) {
            abandonInsert();
            throw;
        }
    }
    calcRecord(*m_buffer);
    // Starting values do not count as input: a new row that nobody touches is cancelled by
    // checkBrowseMode and not stored.
    m_modified = false;
    if (m_disableCount > 0)
        m_pendingReset = true;
    else {
        emit stateChanged();
        emit reset();
        emit rowInserted(m_cur);
        emit scrolled();
    }
    fire(AfterInsert);
    fire(AfterScroll);
}

void TClientDataSet::abandonInsert()
{
    // The view points to the buffer, so the entry has to go before the buffer is freed.
    const auto it = std::find(m_view.begin(), m_view.end(), m_buffer.get());
    if (it != m_view.end())
        m_view.erase(it);
    m_buffer.reset();
    m_insertBefore = nullptr;
    m_state = TDataSetState::Browse;
    m_cur = m_view.empty() ? -1 : qBound(0, m_cursorBeforeInsert, int(m_view.size()) - 1);
}

void TClientDataSet::append()
{
    startInsert(true);
}

void TClientDataSet::insert()
{
    startInsert(false);
}

void TClientDataSet::post()
{
    if (!active())
        checkActive();
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        return;
    emit updateRecord();
    try {
        fire(BeforePost);
    } catch (const EAbort &) {
        // EAbort from BeforePost is a quiet refusal: the edit stays open and the caller gets no
        // exception. Others pass through.
        return;
    }
    // Checked before anything is moved, so a missing value throws with the edit still open and the
    // buffer whole.
    for (const auto &f : m_fields)
        if (f->fieldKind() == TFieldKind::Data && f->required() && nullBit(m_buffer->values.words, f->index()))
            throw EDatabaseError(QStringLiteral("Feld '%1' muss einen Wert haben").arg(f->fieldName()));

    Record *target = nullptr;
    if (m_state == TDataSetState::Edit) {
        target = m_editTarget;
        bool changed = false;
        // Looks for a real change, as writing the same value again should not log one. The
        // collator can call differently coded texts equal, so texts are also compared exactly.
        for (const auto &f : m_fields)
            if (!changed && f->fieldKind() == TFieldKind::Data)
                changed = compareCells(*m_buffer, *target, f->index(), false) != 0
                          || (f->isText() && !nullBit(m_buffer->values.words, f->index())
                              && cellValue(m_buffer->values, f->index()) != cellValue(target->values, f->index()));
        // Only the first change moves the former values to original. Later edits leave them there,
        // so original keeps what the database had, and a record that was inserted here stays
        // Inserted.
        if (changed && target->status == TUpdateStatus::Unmodified) {
            target->original = std::make_unique<RowValues>(std::move(target->values));
            target->status = TUpdateStatus::Modified;
        }
        target->values = std::move(m_buffer->values);
        m_buffer.reset();
    } else {
        // The pointer is kept before the buffer moves into m_records. The record stays at its
        // address, so the entry that the view already has remains valid.
        target = m_buffer.get();
        auto pos = m_records.end();
        // The row goes before the one it was inserted in front of, also in storage order, so it
        // keeps that place when the view is built without an index. Without such a row it goes to
        // the end.
        if (m_insertBefore)
            pos = std::find_if(m_records.begin(), m_records.end(),
                               [this](const auto &r) { return r.get() == m_insertBefore; });
        m_records.insert(pos, std::move(m_buffer));
        m_insertBefore = nullptr;
    }
    m_editTarget = nullptr;
    m_state = TDataSetState::Browse;
    m_modified = false;
    calcRecord(*target);
    placeRecord(target, m_cur);
    ++m_revision;
    if (m_disableCount > 0)
        m_pendingReset = true;
    else {
        emit stateChanged();
        emit reset();
        emit scrolled();
    }
    fire(AfterPost);
}

// Puts a stored record at its place in the view after a post.
void TClientDataSet::placeRecord(Record *rec, int hintRow)
{
    // The record is mostly at the cursor, so that row is tried before the whole view is searched;
    // -1 means it is not shown yet.
    int oldRow = -1;
    if (hintRow >= 0 && hintRow < int(m_view.size()) && m_view[size_t(hintRow)] == rec) {
        oldRow = hintRow;
    } else {
        const auto it = std::find(m_view.begin(), m_view.end(), rec);
        oldRow = it == m_view.end() ? -1 : int(it - m_view.begin());
    }
    if (!passesFilter(*rec)) {
        if (oldRow >= 0)
            m_view.erase(m_view.begin() + oldRow);
        // The filter has refused the record, so the cursor goes to the row that took its place, or
        // to the last one if it stood at the end.
        m_cur = m_view.empty() ? -1 : qBound(0, oldRow < 0 ? m_cur : oldRow, int(m_view.size()) - 1);
        return;
    }
    resolveSortKeys();
    if (m_sortKeys.empty()) {
        if (oldRow >= 0) {
            // an inserted row was shown where it was inserted, which is its natural place
            m_cur = oldRow;
            return;
        }
        m_view.push_back(rec);
        m_cur = int(m_view.size()) - 1;
        return;
    }
    // Taken out first: with changed keys it may stand in the wrong place, and upper_bound needs
    // the remaining rows to be in order.
    if (oldRow >= 0)
        m_view.erase(m_view.begin() + oldRow);
    // Finds the place behind all rows with equal keys, so the record comes last among its equals.
    const auto pos = std::upper_bound(m_view.begin(), m_view.end(), rec,
                                      [this](const Record *a, const Record *b) { return rowLess(a, b); });
    m_cur = int(pos - m_view.begin());
    m_view.insert(pos, rec);
}

void TClientDataSet::cancel()
{
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        return;
    fire(BeforeCancel);
    if (m_state == TDataSetState::Insert) {
        // Noted before abandonInsert moves the cursor, since rowRemoved has to name the row that
        // disappeared.
        const int row = m_cur;
        abandonInsert();
        m_modified = false;
        if (m_disableCount > 0)
            m_pendingReset = true;
        else {
            emit stateChanged();
            emit reset();
            emit rowRemoved(row);
            emit scrolled();
        }
    } else {
        m_buffer.reset();
        m_editTarget = nullptr;
        m_state = TDataSetState::Browse;
        m_modified = false;
        if (m_disableCount > 0)
            m_pendingReset = true;
        else {
            emit stateChanged();
            if (m_cur >= 0)
                emit rowChanged(m_cur);
            emit scrolled();
        }
    }
    fire(AfterCancel);
}

void TClientDataSet::deleteRecord()
{
    checkActive();
    if (m_state == TDataSetState::Insert) {
        cancel();
        return;
    }
    if (m_state == TDataSetState::Edit)
        cancel();
    readAllRows();
    if (m_view.empty() || m_cur < 0)
        throw EDatabaseError(QStringLiteral("Die Datenmenge ist leer"));
    fire(BeforeDelete);
    Record *rec = m_view[size_t(m_cur)];
    // The record may be wanted again, for the WHERE clause of its DELETE or by cancelUpdates, so
    // its later fields are read while it still has its place.
    ensureComplete(*rec);
    const int row = m_cur;
    m_view.erase(m_view.begin() + row);
    const auto it = std::find_if(m_records.begin(), m_records.end(), [rec](const auto &r) { return r.get() == rec; });
    if (it != m_records.end()) {
        std::unique_ptr<Record> owned = std::move(*it);
        m_records.erase(it);
        // A record inserted here and never applied is unknown to the database, so it is simply
        // freed. The others wait in m_deleted for their DELETE statement.
        if (owned->status != TUpdateStatus::Inserted) {
            owned->status = TUpdateStatus::Deleted;
            m_deleted.push_back(std::move(owned));
        }
    }
    // The next row moves up to the cursor; after deleting the last row the cursor goes to the one
    // before.
    m_cur = m_view.empty() ? -1 : qBound(0, row, int(m_view.size()) - 1);
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    ++m_revision;
    if (m_disableCount > 0)
        m_pendingReset = true;
    else {
        emit reset();
        emit rowRemoved(row);
        emit scrolled();
    }
    fire(AfterDelete);
    fire(AfterScroll);
}

// --- change log ------------------------------------------------------------------------

int TClientDataSet::changeCount() const
{
    // Counts records and not steps: a row edited three times is one change, and a row inserted and
    // deleted again is none.
    int n = int(m_deleted.size());
    for (const auto &r : m_records)
        if (r->status != TUpdateStatus::Unmodified)
            ++n;
    return n;
}

TUpdateStatus TClientDataSet::updateStatus() const
{
    const Record *rec = activeRecord();
    return rec ? rec->status : TUpdateStatus::Unmodified;
}

void TClientDataSet::cancelUpdates()
{
    if (!active())
        return;
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        cancel();
    // Nothing changed since the rows were read or applied: nothing to undo.
    if (m_deleted.empty()
        && std::all_of(m_records.begin(), m_records.end(),
                       [](const auto &r) { return r->status == TUpdateStatus::Unmodified; }))
        return;
    std::vector<std::unique_ptr<Record>> kept;
    for (auto &r : m_records) {
        if (r->status == TUpdateStatus::Inserted)
            continue;
        if (r->status == TUpdateStatus::Modified) {
            if (r->original)
                r->values = std::move(*r->original);
            r->original.reset();
            r->status = TUpdateStatus::Unmodified;
        }
        kept.push_back(std::move(r));
    }
    for (auto &r : m_deleted) {
        if (r->original)
            r->values = std::move(*r->original);
        r->original.reset();
        r->status = TUpdateStatus::Unmodified;
        kept.push_back(std::move(r));
    }
    m_deleted.clear();
    // Ids rise in reading order, so sorting by them puts restored deletions back where they were
    // instead of at the end.
    std::stable_sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a->id < b->id; });
    m_records = std::move(kept);
    calcAll();
    rebuildView(nullptr);
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    ++m_revision;
    notifyReset();
    notifyScroll();
}

// Accepts the changes as they are: the current values become the unmodified ones and logged
// deletions are forgotten. Nothing is written to the database.
void TClientDataSet::mergeChangeLog()
{
    for (auto &r : m_records)
        if (r->status != TUpdateStatus::Unmodified) {
            r->original.reset();
            r->status = TUpdateStatus::Unmodified;
        }
    m_deleted.clear();
}

// Undoes the current record only. During an edit this is a cancel; otherwise a modified record
// gets back its original values and an inserted one is removed. Deleted records have no row and
// are reached only by cancelUpdates.
void TClientDataSet::revertRecord()
{
    checkActive();
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert) {
        cancel();
        return;
    }
    if (m_cur < 0)
        return;
    Record *rec = m_view[size_t(m_cur)];
    if (rec->status == TUpdateStatus::Modified) {
        if (rec->original)
            rec->values = std::move(*rec->original);
        rec->original.reset();
        rec->status = TUpdateStatus::Unmodified;
        calcRecord(*rec);
    } else if (rec->status == TUpdateStatus::Inserted) {
        m_view.erase(m_view.begin() + m_cur);
        const auto it = std::find_if(m_records.begin(), m_records.end(), [rec](const auto &r) { return r.get() == rec; });
        m_records.erase(it);
        m_cur = m_view.empty() ? -1 : qBound(0, m_cur, int(m_view.size()) - 1);
    }
    ++m_revision;
    notifyReset();
    notifyScroll();
}

namespace {

// Doubles quotes inside the name, so that MY"COL becomes "MY""COL" and cannot end the identifier
// early. Without quote the name goes into the statement as it is.
QString quoted(const QString &name, bool quote)
{
    if (!quote)
        return name;
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace

// Writes the change log through one transaction object and returns the number of failed records.
// With more than maxErrors failures nothing is committed here and the log stays complete for
// another try; a negative maxErrors sets no limit. The error texts are collected in m_applyErrors.
int TClientDataSet::applyUpdates(int maxErrors)
{
    checkActive();
    checkBrowseMode();
    readAllRows();
    m_applyErrors.clear();
    m_lastApplyError.clear();
    if (changeCount() == 0)
        return 0;
    if (!m_provider || !m_provider->dataSet())
        throw EDatabaseError(QStringLiteral("Die Datenmenge hat keinen Provider"));
    const QString table = m_provider->updateTableName();
    if (table.isEmpty())
        throw EDatabaseError(QStringLiteral("Keine Tabelle zum Speichern angegeben"));
    QSqlDatabase db = m_provider->dataSet()->database();
    if (!db.isOpen())
        throw EDatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
    const bool quote = m_provider->quoteIdentifiers();

    // columns of the table that fields write to
    const QSqlRecord tableRecord = db.record(quote ? table : table.toUpper());
    // Data fields without a column in this table, such as those from a join, are not written. If
    // the driver reports no columns at all, all data fields are taken.
    std::vector<const TField *> columns;
    for (const auto &f : m_fields) {
        if (f->fieldKind() != TFieldKind::Data)
            continue;
        if (!tableRecord.isEmpty() && tableRecord.indexOf(f->fieldName()) < 0) {
            bool found = false;
            for (int i = 0; i < tableRecord.count() && !found; ++i)
                found = tableRecord.fieldName(i).compare(f->fieldName(), Qt::CaseInsensitive) == 0;
            if (!found)
                continue;
        }
        columns.push_back(f.get());
    }
    std::vector<const TField *> keys;
    if (!m_provider->keyFields().isEmpty()) {
        for (const QString &k : splitNames(m_provider->keyFields()))
            keys.push_back(fieldByName(k));
    } else {
        for (const TField *f : columns)
            if (f->inKey())
                keys.push_back(f);
    }
    // Without a key, a row is found by comparing all of its original values, except blobs and
    // memos.
    const bool whereAll = keys.empty();
    if (whereAll)
        for (const TField *f : columns)
            if (f->dataType() != TFieldType::Blob && f->dataType() != TFieldType::Memo)
                keys.push_back(f);

    using Values = std::vector<std::pair<QString, QVariant>>;
    // Searches by the original values, since a row whose key was edited here still has the old key
    // in the database. Null needs IS NULL, as = matches nothing then in SQL. The parameters are
    // called W0, W1 and so on, apart from the V0, V1 of the SET part.
    auto whereClause = [&](const Record &rec, Values &values) {
        QStringList parts;
        int n = 0;
        for (const TField *k : keys) {
            const QVariant v = cellValue(originalOf(rec), k->index());
            if (isNullValue(v)) {
                parts.append(quoted(k->fieldName(), quote) + QStringLiteral(" IS NULL"));
            } else {
                const QString p = QStringLiteral("W%1").arg(n++);
                parts.append(quoted(k->fieldName(), quote) + QStringLiteral(" = :") + p);
                values.emplace_back(p, bindValue(k, v));
            }
        }
        return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    };
    auto differs = [](const QVariant &a, const QVariant &b) {
        if (isNullValue(a) || isNullValue(b))
            return isNullValue(a) != isNullValue(b);
        return compareValues(a, b, false) != 0;
    };

    auto applyOne = [&](Record &rec, QString *error) -> bool {
        Values values;
        QString sql;
        const bool mustFind = rec.status != TUpdateStatus::Inserted;
        if (rec.status == TUpdateStatus::Inserted) {
            QStringList cols, params;
            int n = 0;
            for (const TField *f : columns) {
                const QString p = QStringLiteral("V%1").arg(n++);
                cols.append(quoted(f->fieldName(), quote));
                params.append(QLatin1Char(':') + p);
                values.emplace_back(p, bindValue(f, cellValue(rec.values, f->index())));
            }
            sql = QStringLiteral("INSERT INTO ") + quoted(table, quote) + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');
        } else if (rec.status == TUpdateStatus::Modified) {
            QStringList sets;
            int n = 0;
            for (const TField *f : columns) {
                const QVariant now = cellValue(rec.values, f->index());
                // Only changed columns are written, so what others have meanwhile stored in the
                // remaining columns is kept.
                if (!differs(now, cellValue(originalOf(rec), f->index())))
                    continue;
                const QString p = QStringLiteral("V%1").arg(n++);
                sets.append(quoted(f->fieldName(), quote) + QStringLiteral(" = :") + p);
                values.emplace_back(p, bindValue(f, now));
            }
            // Nothing differs any more, for example when a value was changed and then changed
            // back. That counts as success without a statement.
            if (sets.isEmpty())
                return true;
            sql = QStringLiteral("UPDATE ") + quoted(table, quote) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
            sql += whereClause(rec, values);
        } else {
            sql = QStringLiteral("DELETE FROM ") + quoted(table, quote);
            sql += whereClause(rec, values);
        }
        try {
            const int rows = TSQLQuery::execStatement(db, sql, values);
            // No row was hit, so the key, or without one some compared value, is no longer as it
            // was read. For an INSERT the count is not tested.
            if (mustFind && rows == 0) {
                *error = QStringLiteral("Der Datensatz wurde nicht gefunden oder von einem anderen Benutzer geändert");
                return false;
            }
        } catch (const EDatabaseError &e) {
            *error = e.message();
            return false;
        }
        return true;
    };

    TConnectionTransaction transaction(db);
    if (!transaction.isActive())
        throw EDatabaseError(QStringLiteral("Die Transaktion konnte nicht begonnen werden: ") + transaction.errorText());
    // Records whose statement succeeded. Their status changes only after the commit, so a failed
    // one leaves the change log untouched.
    std::vector<Record *> done;
    int errors = 0;
    auto run = [&](Record &rec) {
        QString error;
        if (applyOne(rec, &error)) {
            done.push_back(&rec);
        } else {
            ++errors;
            m_applyErrors.append(error);
            m_lastApplyError = error;
        }
    };
    // Deletions go first, so that a key they free can be taken again by an update or an insert in
    // the same run.
    for (auto &r : m_deleted)
        run(*r);
    for (auto &r : m_records)
        if (r->status == TUpdateStatus::Modified)
            run(*r);
    for (auto &r : m_records)
        if (r->status == TUpdateStatus::Inserted)
            run(*r);

    // With maxErrors 0 a single failure is enough to end here without a commit. With 2, two
    // failures are tolerated: the other records are committed and the failed ones stay in the log.
    if (maxErrors >= 0 && errors > maxErrors)
        return errors;   // one begun here is rolled back
    if (!transaction.commit()) {
        m_lastApplyError = transaction.errorText();
        m_applyErrors.append(m_lastApplyError);
        // Without the commit no statement took effect, so all logged changes count as failed.
        return changeCount();
    }

    // written rows leave the change log
    for (Record *rec : done) {
        if (rec->status == TUpdateStatus::Deleted)
            continue;
        rec->original.reset();
        rec->status = TUpdateStatus::Unmodified;
    }
    m_deleted.erase(std::remove_if(m_deleted.begin(), m_deleted.end(),
                                   [&](const auto &r) { return std::find(done.begin(), done.end(), r.get()) != done.end(); }),
                    m_deleted.end());

    // Reads written rows again, to take up values that the database itself has set, for example by
    // a trigger. It needs a key to find them.
    if (m_provider->refreshChangedRows() && !whereAll) {
        for (Record *rec : done) {
            if (rec->status == TUpdateStatus::Deleted)
                continue;
            if (std::none_of(m_records.begin(), m_records.end(), [rec](const auto &r) { return r.get() == rec; }))
                continue;
            Values values;
            const QString sql = QStringLiteral("SELECT * FROM ") + quoted(table, quote) + whereClause(*rec, values);
            QSqlQuery q(db);
            QStringList names;
            // Values are bound by position, in the order in which whereClause wrote its parameters
            // into the text.
            q.prepare(SQLText::toPositional(sql, &names));
            for (const auto &v : values)
                q.addBindValue(v.second);
            if (q.exec() && q.next()) {
                for (const TField *f : columns) {
                    const QVariant v = q.value(f->fieldName());
                    setCell(rec->values, f->index(), f->convert(v));
                }
                rec->original.reset();
                calcRecord(*rec);
            }
        }
        ++m_revision;
        notifyReset();
    }
    return errors;
}

// --- searching ----------------------------------------------------------------------------

bool TClientDataSet::matches(const Record &rec, const std::vector<int> &fieldIdx, const QVariantList &values,
                             int options) const
{
    for (size_t k = 0; k < fieldIdx.size(); ++k) {
        const TField *f = m_fields[size_t(fieldIdx[k])].get();
        const QVariant have = rawValue(rec, fieldIdx[k]);
        const QVariant &wantRaw = values[qsizetype(k)];
        // Searching for null finds only null, and a null cell matches no other value, not even an
        // empty text.
        if (isNullValue(wantRaw)) {
            if (!isNullValue(have))
                return false;
            continue;
        }
        if (isNullValue(have))
            return false;
        // Text is compared by characters and not by the sort rules. With loPartialKey the
        // beginning is enough, so "Ber" finds "Berlin"; fields of other types ignore both options.
        if (f->isText()) {
            const QString h = have.toString();
            const QString w = wantRaw.toString();
            const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if (options & loPartialKey) {
                if (!h.startsWith(w, cs))
                    return false;
            } else if (h.compare(w, cs) != 0) {
                return false;
            }
            continue;
        }
        QVariant want;
        try {
            // A sought value that does not fit the field's type, such as letters for a number,
            // matches no row and is not an error for the caller.
            want = f->convert(wantRaw);
        } catch (const EDatabaseError &) {
            return false;
        }
        if (compareValues(have, want, false) != 0)
            return false;
    }
    return true;
}

// Goes to the first row in view order whose fields equal the values, one value per field. If none
// matches, the search does not move the cursor and returns false. A pending edit is ended in
// either case, and rows outside the filter are not found.
bool TClientDataSet::locate(const QString &fields, const QVariantList &values, int options)
{
    checkActive();
    checkBrowseMode();
    readAllRows();
    const std::vector<int> idx = fieldIndexes(fields);
    if (int(idx.size()) != values.size())
        throw EDatabaseError(QStringLiteral("Anzahl der Suchwerte passt nicht zu den Feldern"));
    // The integer search below reads the slots without ensureComplete, so unread cells of the
    // sought fields must be filled first.
    if (onDemandIn(idx))
        completeAll();
    auto found = [this](size_t row) {
        moveTo(int(row));
        m_bof = m_eof = false;
        fire(AfterScroll);
        return true;
    };
    // One integer field sought by a value: converted once, compared on the slot.
    if (idx.size() == 1 && m_layout && !isNullValue(values[0])) {
        const TField *f = m_fields[size_t(idx[0])].get();
        const Layout::Slot slot = m_layout->cellSlots[size_t(idx[0])];
        if (f->fieldKind() != TFieldKind::Lookup && slot.kind == Layout::Int) {
            QVariant want;
            try {
                want = f->convert(values[0]);
            } catch (const EDatabaseError &) {
                return false;
            }
            if (!isNullValue(want)) {
                const quint64 w = quint64(want.toLongLong());
                for (size_t i = 0; i < m_view.size(); ++i) {
                    const RowValues &v = m_view[i]->values;
                    // The null bit must be tested too: a null cell holds the word 0 and would
                    // otherwise be found when searching for 0.
                    if (v.word(slot) == w && !nullBit(v.words, idx[0]))
                        return found(i);
                }
                return false;
            }
        }
    }
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (matches(*m_view[i], idx, values, options)) {
            moveTo(int(i));
            m_bof = m_eof = false;
            fire(AfterScroll);
            return true;
        }
    }
    return false;
}

bool TClientDataSet::locate(const QString &field, const QVariant &value, int options)
{
    return locate(field, QVariantList{value}, options);
}

// Searches like locate, but without moving the cursor or ending an edit, and only for exact
// matches. One result field gives its plain value, several a QVariantList in their order; if no
// row matches, the result is invalid.
QVariant TClientDataSet::lookup(const QString &keyFields, const QVariantList &values, const QString &resultFields)
{
    checkActive();
    readAllRows();
    const std::vector<int> idx = fieldIndexes(keyFields);
    if (int(idx.size()) != values.size())
        throw EDatabaseError(QStringLiteral("Anzahl der Suchwerte passt nicht zu den Feldern"));
    const std::vector<int> result = fieldIndexes(resultFields);
    if (onDemandIn(idx))
        completeAll();
    for (const Record *r : m_view) {
        if (!matches(*r, idx, values, 0))
            continue;
        if (result.size() == 1)
            return rawValue(*r, result[0]);
        QVariantList out;
        for (int i : result)
            out.append(rawValue(*r, i));
        return out;
    }
    return QVariant();
}

// --- rows for views ----------------------------------------------------------------------

QVariant TClientDataSet::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return QVariant();
    const Record *rec = m_view[size_t(row)];
    // The row being edited shows the values in the buffer. An inserted row needs no such exchange,
    // as the view already points to the buffer.
    if (row == m_cur && m_state == TDataSetState::Edit && m_buffer)
        rec = m_buffer.get();
    return rawValue(*rec, fieldIndex);
}

QString TClientDataSet::displayTextAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return QString();
    // read through the field with the row as the record being shown
    auto *self = const_cast<TClientDataSet *>(this);
    const Record *rec = m_view[size_t(row)];
    // In these states activeRecord returns the buffer, so the field can be asked directly.
    if (row == m_cur && (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert) && m_buffer)
        return m_fields[size_t(fieldIndex)]->displayText();
    // displayText reads through activeRecord, which in Filter state returns m_calcRecord. The
    // field thus formats the wanted row while the cursor stays and no signal is sent. Both members
    // are put back below, so the method still counts as const for its callers.
    const TDataSetState saved = m_state;
    Record *savedRec = m_calcRecord;
    self->m_state = TDataSetState::Filter;
    self->m_calcRecord = const_cast<Record *>(rec);
    QString text;
    try {
        text = m_fields[size_t(fieldIndex)]->displayText();
    } catch (...) {
        // A failure while formatting leaves the cell blank. The exception must not skip the two
        // lines that restore the state.
        text.clear();
    }
    self->m_state = saved;
    self->m_calcRecord = savedRec;
    return text;
}

// A row outside the view gives 0, which bookmarkValid treats as no bookmark.
TBookmark TClientDataSet::bookmarkAt(int row) const
{
    if (row < 0 || row >= int(m_view.size()))
        return 0;
    return m_view[size_t(row)]->id;
}
