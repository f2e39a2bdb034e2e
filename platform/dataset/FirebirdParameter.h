#pragma once

#include <QVariant>

#include <ibase.h>

#include <cstddef>
#include <memory>
#include <vector>

// The input parameters of a statement prepared through the Firebird client
// library: their types as the engine describes them, and rows of values
// converted into their buffers.
class TFirebirdParameter
{
public:
    // The parameters of statement; nullptr when one is of a type not
    // written here. A failed describe raises EDatabaseError.
    static std::unique_ptr<TFirebirdParameter> describe(isc_stmt_handle &statement);
    TFirebirdParameter(const TFirebirdParameter &) = delete;
    TFirebirdParameter &operator=(const TFirebirdParameter &) = delete;

    int count() const;

    // The values of one run, filled apart from running them: filling reads
    // only the parameters' types, so rows may be filled on another thread
    // while the statement runs others.
    class Row
    {
    private:
        friend class TFirebirdParameter;
        std::vector<char> fData; // the parameters' buffers, then their null indicators
    };
    // A row with every parameter null.
    Row newRow() const;
    // Parameter i of the row: null, or the value converted to the
    // parameter's type (numbers rounded to its scale as the SQL driver rounds, texts in
    // UTF-8, dates as days). A value the parameter cannot hold raises
    // EDatabaseError.
    void setValue(Row &row, int i, const QVariant &value) const;
    void setNull(Row &row, int i) const;

    // The descriptor pointing at the buffers of row, for one execute;
    // a row of another statement raises EDatabaseError.
    XSQLDA *bind(const Row &row);

private:
    TFirebirdParameter() = default;

    // What a parameter takes, fixed once the statement is prepared.
    struct Param
    {
        short type = 0; // without the null flag
        short length = 0;
        short scale = 0;
        std::size_t offset = 0; // of its buffer in a row's block
    };

    char *data(Row &z, int i) const;
    short *indicator(Row &z, int i) const;
    void setInteger(Row &z, int i, const QVariant &value) const;
    void setText(Row &z, int i, const QVariant &value) const;

    std::vector<char> fSqldaStorage;
    XSQLDA *fSqlda = nullptr;
    // Read by the fillers of rows only: never changed after describe.
    std::vector<Param> fParams;
    std::size_t fIndicatorsAt = 0; // where a block's null indicators begin
    std::size_t fRowSize = 0;  // of a row's block
};
